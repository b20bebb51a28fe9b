/*
 * Evaluates polygon and star distances, blends glyph masks and exports the finished canvas to an
 * atlas. Layers are composited in call order as premultiplied floats, so a later shape covers an
 * earlier one. copyTo() is the last step: it divides the colour by alpha again, spreads it into
 * clear pixels and packs the result into 32-bit words.
 */
#include "engine/gfx/sprite_painter.hpp"

namespace nv {

namespace sdf {

// Takes the smallest squared distance over the edges and needs one square root at the end. At
// least one vertex is required, because v[0] seeds the minimum.
float polygon(Vec2 p, const Vec2* v, int n) {
    float d = (p - v[0]).lengthSq();
    float s = 1.0f;
    for (int i = 0, j = n - 1; i < n; j = i, ++i) {
        const Vec2 e = v[j] - v[i];
        const Vec2 w = p - v[i];
        // The clamp keeps the nearest point on the edge itself, not on its extension. Two equal
        // vertices give e = 0; the floor of 1e-12 then prevents 0 / 0 and the distance is that to
        // the vertex.
        const Vec2 b = w - e * std::clamp(w.dot(e) / std::max(e.lengthSq(), 1e-12f), 0.0f, 1.0f);
        d = std::min(d, b.lengthSq());
        const bool c0 = p.y >= v[i].y, c1 = p.y<v[j].y, c2 = e.x * w.y> e.y * w.x;
        // Each edge crossed by a horizontal ray flips the sign, so an odd count means inside. One
        // bound includes equality and the other doesn't, so a vertex level with p isn't counted
        // twice.
        if ((c0 && c1 && c2) || (!c0 && !c1 && !c2)) s = -s;
    }
    return s * std::sqrt(d);
}

float star(Vec2 p, Vec2 c, float ro, float ri, int points) {
    constexpr int kMaxPoints = 12;
    Vec2 pts[kMaxPoints * 2];
    // Keeps the vertex count within the fixed array: 12 tips use all 24 entries.
    points = std::clamp(points, 3, kMaxPoints);
    for (int i = 0; i < points * 2; ++i) {
        // Starts at 90 degrees and alternates outer and inner vertices; five tips give steps of 36
        // degrees.
        const float ang = kPi * 0.5f + static_cast<float>(i) * kPi / static_cast<float>(points);
        const float r = (i % 2 == 0) ? ro : ri;
        pts[i] = {c.x + std::cos(ang) * r, c.y + std::sin(ang) * r};
    }
    return polygon(p, pts, points * 2);
}

}  // namespace sdf

SpritePainter::SpritePainter(int width, int height)
    : w_(width), h_(height), px_(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0.0f) {}

float SpritePainter::edgeFade(Vec2 p) const {
    // Distance to the nearest picture edge in pixels, faded over the outer 3 pixels.
    const float ex = (w_ * 0.5f / scale() - std::fabs(p.x)) * scale();
    // The vertical half-extent is 1 by definition of the unit. An outermost pixel centre lies 0.5
    // pixels from the edge and gets 0; from 3.5 pixels inwards the factor is 1.
    const float ey = (1.0f - std::fabs(p.y)) * scale();
    return std::clamp((std::min(ex, ey) - 0.5f) / 3.0f, 0.0f, 1.0f);
}

void SpritePainter::drawMask(const unsigned char* alpha, int maskW, int maskH, int maskPitch, Vec2 centre, float height,
                             Color c) {
    if (!alpha || maskW <= 0 || maskH <= 0 || height <= 0) return;
    // Only the height is given; the width follows from the mask's proportions.
    const float unitsPerMaskPx = height / static_cast<float>(maskH);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const Vec2 p = toUnits(x, y);
            // Bilinear sample of the mask at this pixel.
            const float mx = (p.x - centre.x) / unitsPerMaskPx + maskW * 0.5f - 0.5f;
            // Mask rows run downwards while y points up, hence the reversed difference. The -0.5
            // moves to pixel centres: the middle of a 4-row mask is 1.5, halfway between rows 1
            // and 2.
            const float my = (centre.y - p.y) / unitsPerMaskPx + maskH * 0.5f - 0.5f;
            // A plain cast would round -0.3 to 0; floor gives -1 with fraction 0.7, which blends
            // the border with the zeros outside.
            const int ix = static_cast<int>(std::floor(mx)), iy = static_cast<int>(std::floor(my));
            const float fx = mx - ix, fy = my - iy;
            auto at = [&](int xx, int yy) -> float {
                if (xx < 0 || yy < 0 || xx >= maskW || yy >= maskH) return 0.0f;
                return alpha[static_cast<size_t>(yy) * static_cast<size_t>(maskPitch) + static_cast<size_t>(xx)] /
                       255.0f;
            };
            const float a =
                lerp(lerp(at(ix, iy), at(ix + 1, iy), fx), lerp(at(ix, iy + 1), at(ix + 1, iy + 1), fx), fy);
            over(idx(x, y), c.withAlpha(c.a * a));
        }
}

void SpritePainter::copyTo(TextureAtlas& atlas, const PixelRect& area) const {
    // Straight colours; fully clear pixels then take the colour of their painted
    // neighbours (two rings), so filtered sampling at edges does not pull in black.
    const int w = std::min(w_, area.w), h = std::min(h_, area.h);
    std::vector<float> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3, 0.0f);
    std::vector<unsigned char> known(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float* p = &px_[idx(x, y)];
            const size_t k = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
            // Below this alpha the division would amplify rounding noise, so the pixel counts as
            // clear and takes its colour from neighbours.
            if (p[3] > 1e-4f) {
                for (int i = 0; i < 3; ++i) rgb[k * 3 + static_cast<size_t>(i)] = std::clamp(p[i] / p[3], 0.0f, 1.0f);
                known[k] = 1;
            }
        }
    for (int pass = 0; pass < 2; ++pass) {
        // Newly filled pixels go into a copy, so they can't act as sources within the same pass
        // and each pass grows by exactly one ring.
        std::vector<unsigned char> next = known;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t k = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
                if (known[k]) continue;
                float sum[3] = {0, 0, 0};
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int xx = x + dx, yy = y + dy;
                        if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
                        const size_t kk = static_cast<size_t>(yy) * static_cast<size_t>(w) + static_cast<size_t>(xx);
                        if (!known[kk]) continue;
                        for (int i = 0; i < 3; ++i) sum[i] += rgb[kk * 3 + static_cast<size_t>(i)];
                        ++n;
                    }
                if (n == 0) continue;
                for (int i = 0; i < 3; ++i) rgb[k * 3 + static_cast<size_t>(i)] = sum[i] / static_cast<float>(n);
                next[k] = 1;
            }
        known.swap(next);
    }
    uint32_t* dst = atlas.pixels();
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t k = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
            // Alpha comes from the canvas, not from the spreading step, so filled-in neighbours
            // gain a colour but stay invisible.
            const uint32_t argb = (byte(px_[idx(x, y) + 3]) << 24) | (byte(rgb[k * 3]) << 16) |
                                  (byte(rgb[k * 3 + 1]) << 8) | byte(rgb[k * 3 + 2]);
            dst[static_cast<size_t>(area.y + y) * static_cast<size_t>(atlas.width()) +
                static_cast<size_t>(area.x + x)] = argb;
        }
    atlas.markDirty(area);
}

}  // namespace nv
