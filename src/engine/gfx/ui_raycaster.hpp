#pragma once
// Which interface graphic is under a screen point: the last one drawn (the
// topmost) among the raycast targets of every canvas, masks respected.
#include "engine/core/math_types.hpp"

namespace nv {

class World;
class Renderable;
class Node;

class UiRaycaster {
public:
    /// The topmost raycast target under `screenPoint` (pixels, origin bottom-left), or null.
    /// The answer is kept for the rest of the frame, so every widget asking about one touch costs one walk.
    static Renderable* topmost(World& world, Vec2 screenPoint);
    /// The same without the per-frame memory (after a change of the interface within the frame).
    static Renderable* topmostNow(World& world, Vec2 screenPoint);
    /// Drops the per-frame memory (a canvas was made or destroyed).
    static void forget();
    /// True when `node` is `ancestor` or lies under it.
    static bool isUnder(const Node* node, const Node* ancestor);
};

}  // namespace nv
