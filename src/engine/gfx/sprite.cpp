/*
 * Turns a sprite's pixel rectangle into fractions of the atlas size; after the rectangle changes
 * it must run again, and without an atlas it leaves the coordinates alone.
 */
#include "engine/gfx/sprite.hpp"

namespace nv {

void Sprite::computeUv() {
    if (!atlas) return;
    const float w = static_cast<float>(atlas->width()), h = static_cast<float>(atlas->height());
    u0 = static_cast<float>(pixels.x) / w;
    v0 = static_cast<float>(pixels.y) / h;
    u1 = static_cast<float>(pixels.x + pixels.w) / w;
    v1 = static_cast<float>(pixels.y + pixels.h) / h;
}

}  // namespace nv
