/*
 * Emits a quad centred on the local origin, or nothing when no sprite is set.
 */
#include "engine/gfx/sprite_renderer.hpp"

#include "engine/gfx/draw_list.hpp"

namespace nv {

Vec2 SpriteRenderer::drawnSize() const {
    // One nonzero component is enough: {3, 0} is taken literally, with zero height.
    if (size.x != 0 || size.y != 0) return size;
    return sprite ? sprite->naturalSize() : Vec2{1, 1};
}

void SpriteRenderer::emit(DrawContext& ctx) {
    if (!sprite) return;
    const Vec2 s = drawnSize();
    const Rect r{-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
    const Color c = drawnColor();
    // Without borders, sliced mode falls back to the plain quad.
    if (drawMode == SpriteDrawMode::Sliced && sprite->border.any())
        ctx.sliced(sprite, r, 1.0f / sprite->pixelsPerUnit, c);
    else
        ctx.sprite(sprite, r, c, flipX, flipY);
}

}  // namespace nv
