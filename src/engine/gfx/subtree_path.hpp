#pragma once
// Copies of widgets re-point their references into their own subtree: a
// reference from the original to a node inside the original's subtree is kept
// as a path of child indices and followed again from the copy's node.
#include <optional>
#include <vector>

namespace nv {

class Node;

/// The child indices leading from `root` down to `node`, or nothing when `node` is not `root` or under it.
std::optional<std::vector<int>> subtreePath(const Node* root, const Node* node);
/// The node at `path` under `root`, or null.
Node* followSubtreePath(Node* root, const std::vector<int>& path);

}  // namespace nv
