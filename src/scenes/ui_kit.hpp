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
class Slider;
class audioPlayer;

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
/// A pill-shaped button whose caption follows the system language.
Button* wordButton(Node* parent, const std::string& name, const std::string& caption, Vec2 size, Vec2 pos, Color c);
/// A round icon button.
Button* iconButton(Node* parent, const std::string& name, const char* icon, float size, Vec2 pos, Vec2 anchor);

/// A switch: its off look, and over it the on look (shown while on) that covers it whole.
struct Switch {
    Button* button = nullptr;
    Node* on = nullptr;
    Node* off = nullptr;
    Image* offKnob = nullptr;
};
Switch toggle(Node* parent, const std::string& name, Vec2 pos);
/// A round button of the menu's bottom bar: a coloured ring, an icon, a translated caption under it.
Button* roundButton(Node* parent, const std::string& name, const char* icon, Color ring, const std::string& caption,
                    Vec2 pos);
/// An overlay screen's panel, centred on the canvas: the panel picture with a lit edge.
Node* screenPanel(Node* canvas, const std::string& name, Vec2 size, Vec2 pos = {});
/// A progress bar: a dark pill and a fill the slider stretches from the left.
Slider* progressBar(Node* parent, const std::string& name, Vec2 size, Vec2 pos, Color fill);
/// The game's title, its two words in two neon colours, centred at `pos`.
Node* title(Node* parent, Vec2 pos, float size);
/// Makes `button` click when pressed.
void clicks(Button* button, audioPlayer* player);
/// Spaces the shown children of `row` evenly across its width, in child order (hidden ones take no place).
void spaceEvenly(Node* row);

}  // namespace ui
}  // namespace nv
