/*
 * Records how to reach a node from a root by climbing its parents, then descends the same child
 * indices under another root.
 */
#include "engine/gfx/subtree_path.hpp"

#include <algorithm>

#include "engine/core/node.hpp"

namespace nv {

std::optional<std::vector<int>> subtreePath(const Node* root, const Node* node) {
    if (!root || !node) return std::nullopt;
    std::vector<int> path;
    for (const Node* n = node; n; n = n->parent()) {
        if (n == root) {
            // The climb collects indices from the node upwards, while following needs them root
            // first; an empty path means the root itself.
            std::reverse(path.begin(), path.end());
            return path;
        }
        path.push_back(n->siblingIndex());
    }
    return std::nullopt;
}

Node* followSubtreePath(Node* root, const std::vector<int>& path) {
    Node* n = root;
    for (int i : path) {
        if (!n) return nullptr;
        n = n->child(i);
    }
    return n;
}

}  // namespace nv
