#include "engine/gfx/tiled_sprite.hpp"

#include <cmath>

#include "engine/gfx/draw_list.hpp"

namespace nv {

namespace {
// A height within this fraction of a tile below a whole count still holds that count (float sums of 0.16).
constexpr float kTileRoundingSlack = 1e-3f;
}  // namespace

float TiledSprite::tileHeight() const {
    if (!sprite || sprite->pixels.w <= 0) return std::fabs(size.x);
    return std::fabs(size.x) * static_cast<float>(sprite->pixels.h) / static_cast<float>(sprite->pixels.w);
}

int TiledSprite::tileCount() const {
    const float th = tileHeight();
    if (th <= 0) return 0;
    return static_cast<int>(std::floor(std::fabs(size.y) / th + kTileRoundingSlack));
}

void TiledSprite::emit(DrawContext& ctx) {
    const int n = tileCount();
    if (!sprite || n <= 0) return;
    const float th = tileHeight();
    const float w = size.x;
    const float y0 = -size.y * 0.5f;
    const Color base = drawnColor();
    for (int i = 0; i < n; ++i) {
        const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
        ctx.sprite(sprite, {-w * 0.5f, y0 + th * static_cast<float>(i), w, th},
                   base.withAlpha(base.a * lerp(1.0f, endAlpha, t)));
    }
}

}  // namespace nv
