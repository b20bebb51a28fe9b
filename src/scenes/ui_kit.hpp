#pragma once
// Small helpers for building interface nodes in the scene builders.
#include <string>

#include "engine/core/math_types.hpp"
#include "engine/gfx/glyph_cache.hpp"
#include "engine/gfx/text.hpp"

namespace nv {

class Node;
class Image;
class Button;

namespace ui {

/// A child of `parent` with a rectangle of `size` whose centre sits at `pos` from the parent's anchor `anchor`.
Node* rect(Node* parent, const std::string& name, Vec2 size, Vec2 pos = {}, Vec2 anchor = {0.5f, 0.5f});
/// A picture filling its node's rectangle.
Image* image(Node* n, const char* sprite, Color c);
/// A label in its node's rectangle.
Text* label(Node* n, const std::string& s, float size, Color c, FontStyle style = FontStyle::Bold,
            HAlign h = HAlign::Center);
/// A pill-shaped button with a caption.
Button* pillButton(Node* parent, const std::string& name, const std::string& caption, Vec2 size, Vec2 pos, Color c);
/// A round icon button.
Button* iconButton(Node* parent, const std::string& name, const char* icon, float size, Vec2 pos, Vec2 anchor);

}  // namespace ui
}  // namespace nv
