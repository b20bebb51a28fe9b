#pragma once
// The game's pictures, drawn by code once at start-up into one shared atlas and
// looked up by name. Components keep `const Sprite*` pointers, which stay valid
// for the whole run.
//
// White shapes (tinted by the component's colour): "white", "outline", "glow",
// "filled", "disc", "glow_disc", "ring", "ring_thin", "star", "star_outline",
// "bolt", "arrow", "plus", "lock", "dot", "dash", "pause", "play", "home",
// "close", "check", "rewind", "hand", "gear", "spot" (darkness with a soft hole in
// the middle), "panel", "panel_outline", "pill", "pill_outline".
// Coloured icons (draw with white): "coin", "cell" (a level button's face),
// "chest", "gift", "clear_row", "bomb", "bounce", "more_balls".
//
// Natural sizes: the brick shapes "outline" and "filled" are 1 x 1 unit; "glow"
// is 1.5 x 1.5 units around the same 1 x 1 square, so the three line up on one
// node; "glow_disc" is 2 units across around a 1-unit disc. Icons are 1 unit.
// The sliced "panel", "pill" and their outlines have borders for Image's
// Sliced type (one canvas unit per sprite pixel).
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/gfx/sprite.hpp"
#include "engine/gfx/texture_atlas.hpp"

namespace nv {

class Sprites {
public:
    /// The registry of the run, drawn on first use (a few milliseconds).
    static Sprites& shared();
    /// Shortcut for shared().get(name).
    static const Sprite* named(std::string_view name) { return shared().get(name); }

    Sprites();
    Sprites(const Sprites&) = delete;
    Sprites& operator=(const Sprites&) = delete;

    /// The sprite with this name, or the white sprite (and an error in the log) when unknown.
    const Sprite* get(std::string_view name) const;
    /// The sprite with this name, or null.
    const Sprite* find(std::string_view name) const;
    /// The 1 x 1 unit white square used for plain coloured rectangles.
    const Sprite* white() const { return white_; }
    std::vector<std::string> names() const;

    TextureAtlas& atlas() { return atlas_; }
    const TextureAtlas& atlas() const { return atlas_; }
    /// Milliseconds spent drawing the sprites.
    double buildMilliseconds() const { return buildMs_; }

private:
    Sprite* add(std::string name, int w, int h, float pixelsPerUnit, SpriteBorder border = {});

    TextureAtlas atlas_;
    std::vector<std::unique_ptr<Sprite>> sprites_;
    std::unordered_map<std::string, Sprite*> byName_;
    const Sprite* white_ = nullptr;
    double buildMs_ = 0;
};

}  // namespace nv
