/*
 * Adds a child stretched over its parent, holding a white sprite tinted with the colour and marked
 * as a raycast target; a null canvas node gives null.
 */
#include "engine/gfx/dim_background.hpp"

#include "engine/core/node.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/sprites.hpp"

namespace nv {

Node* createDimBackground(Node* canvasNode, Color color, std::string name) {
    if (!canvasNode) return nullptr;
    Node* n = canvasNode->createChild(std::move(name));
    RectTransform::of(n)->stretchToParent();
    auto* img = n->addComponent<Image>(Sprites::shared().white(), color);
    img->raycastTarget = true;
    return n;
}

}  // namespace nv
