#pragma once
// A sprite repeated along its height, centred on its node: the dotted aim line.
// Tiles are as tall as the sprite's aspect makes them at the given width; the
// height holds a whole number of tiles.
#include "engine/gfx/renderable.hpp"
#include "engine/gfx/sprite.hpp"

namespace nv {

class TiledSprite : public BehaviourOf<TiledSprite, Renderable> {
public:
    TiledSprite() = default;
    explicit TiledSprite(const Sprite* s, Color c = Color::white(), int order = 0) : sprite(s) {
        color = c;
        sortingOrder = order;
    }

    const Sprite* sprite = nullptr;
    /// Width and height in local units, for example (0.16, n * 0.16) for n dots.
    Vec2 size{1, 1};
    /// Alpha multiplier of the top tile; tiles in between blend from 1 at the bottom (fading dots).
    float endAlpha = 1.0f;

    /// The height of one tile in local units.
    float tileHeight() const;
    /// The number of whole tiles that fit the height (rounded to the nearest).
    int tileCount() const;
    void emit(DrawContext& ctx) override;
};

}  // namespace nv
