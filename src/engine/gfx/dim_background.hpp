#pragma once
// The dimming background behind overlay screens: a full-canvas dark picture
// that takes every touch, so nothing under it can be pressed while it shows.
#include <string>

#include "engine/core/math_types.hpp"

namespace nv {

class Node;

/// Makes a child of `canvasNode` that covers the whole canvas in `color` (default black at 60%), blocking touches.
Node* createDimBackground(Node* canvasNode, Color color = Color{0, 0, 0, 0.6f}, std::string name = "BlackBackground");

}  // namespace nv
