/*
 * Draws a sprite, or the plain white one when none is set, over the layout rectangle in the way
 * the image type asks for.
 */
#include "engine/gfx/image.hpp"

#include <algorithm>

#include "engine/gfx/draw_list.hpp"
#include "engine/gfx/sprites.hpp"

namespace nv {

namespace {
// An image on a node without a layout rectangle draws at this size, centred.
constexpr float kDefaultSize = 100.0f;
}  // namespace

void Image::emit(DrawContext& ctx) {
    const Sprite* s = sprite ? sprite : Sprites::shared().white();
    const Rect r =
        ctx.hasRect ? ctx.rect : Rect{-kDefaultSize * 0.5f, -kDefaultSize * 0.5f, kDefaultSize, kDefaultSize};
    const Color c = drawnColor();
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    switch (type) {
        case ImageType::Simple:
            ctx.sprite(s, r, c);
            break;
        case ImageType::Sliced:
            ctx.sliced(s, r, pixelsPerUnitMultiplier, c, fill);
            break;
        case ImageType::Filled:
            // The rectangle and the texture are cut by the same share, so nothing is squeezed: at
            // 0.25 a 200 wide bar draws 50 units showing the left quarter.
            if (fill > 0) ctx.spritePart(s, {r.x, r.y, r.w * fill, r.h}, 0, 0, fill, 1, c);
            break;
    }
}

}  // namespace nv
