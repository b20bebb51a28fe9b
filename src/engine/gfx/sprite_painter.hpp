#pragma once
// Draws sprite pictures by code: shapes given as signed distance functions are
// filled, stroked or made to glow with a one-pixel anti-aliased edge, layer over
// layer, into a small premultiplied canvas that is then copied into an atlas.
//
// Shape coordinates are "units": the origin is the picture's centre, y points
// up, and one unit is half the picture's height (so a square picture spans
// -1..1 on both axes).
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "engine/core/math_types.hpp"
#include "engine/gfx/texture_atlas.hpp"

namespace nv {

/// Signed distance primitives in units; negative inside.
namespace sdf {
inline float circle(Vec2 p, Vec2 c, float r) { return (p - c).length() - r; }
inline float roundBox(Vec2 p, Vec2 c, Vec2 half, float r) {
    const Vec2 d = p - c;
    const float qx = std::fabs(d.x) - half.x + r, qy = std::fabs(d.y) - half.y + r;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}
/// A capsule: the segment a-b thickened by r.
inline float segment(Vec2 p, Vec2 a, Vec2 b, float r) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(pa.dot(ba) / std::max(ba.lengthSq(), 1e-12f), 0.0f, 1.0f);
    return (pa - ba * h).length() - r;
}
/// A closed polygon (any winding, may be concave).
float polygon(Vec2 p, const Vec2* pts, int n);
inline float polygon(Vec2 p, std::initializer_list<Vec2> pts) {
    return polygon(p, pts.begin(), static_cast<int>(pts.size()));
}
/// A regular star with `points` tips, outer radius ro and inner radius ri, one tip straight up.
float star(Vec2 p, Vec2 c, float ro, float ri, int points);
inline float unite(float a, float b) { return std::min(a, b); }
inline float subtract(float a, float b) { return std::max(a, -b); }
inline float intersect(float a, float b) { return std::max(a, b); }
/// The band of width w centred on the shape's edge.
inline float outline(float d, float w) { return std::fabs(d) - w * 0.5f; }
}  // namespace sdf

/// A small RGBA canvas with layer operations.
class SpritePainter {
public:
    SpritePainter(int width, int height);

    int width() const { return w_; }
    int height() const { return h_; }
    /// Pixels per unit (half the height).
    float scale() const { return h_ * 0.5f; }
    /// The centre of pixel (x, y) (top-left origin) in units.
    Vec2 toUnits(int x, int y) const {
        return {(static_cast<float>(x) + 0.5f - w_ * 0.5f) / scale(),
                (h_ * 0.5f - static_cast<float>(y) - 0.5f) / scale()};
    }

    /// Paints the inside of a shape with a colour over what is there.
    template <class F>
    void fill(F&& shape, Color c) {
        each([&](Vec2 p) { return c.withAlpha(c.a * coverage(shape(p))); });
    }
    /// Paints the inside with a vertical gradient from `top` (y = 1) to `bottom` (y = -1).
    template <class F>
    void fillGradient(F&& shape, Color top, Color bottom) {
        each([&](Vec2 p) {
            const Color c = lerp(bottom, top, std::clamp((p.y + 1.0f) * 0.5f, 0.0f, 1.0f));
            return c.withAlpha(c.a * coverage(shape(p)));
        });
    }
    /// Paints a band of `width` units centred on the shape's edge.
    template <class F>
    void stroke(F&& shape, float width, Color c) {
        each([&](Vec2 p) { return c.withAlpha(c.a * coverage(sdf::outline(shape(p), width))); });
    }
    /// A soft light around the shape: alpha falls off as exp(-distance / radius) outside and
    /// as exp(-depth / insideRadius) inside (insideRadius 0: no inner light).
    template <class F>
    void glow(F&& shape, Color c, float radius, float insideRadius = 0) {
        each([&](Vec2 p) {
            const float d = shape(p);
            float a;
            if (d >= 0)
                a = std::exp(-d / radius);
            else
                a = insideRadius > 0 ? std::exp(d / insideRadius) : 1.0f;
            // Fade to exactly zero at the picture's edge so sampling never shows a hard border.
            return c.withAlpha(c.a * a * edgeFade(p));
        });
    }
    /// Multiplies the alpha of what is painted by the inside of a shape (cuts holes outside it).
    template <class F>
    void mask(F&& shape) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const float k = coverage(shape(toUnits(x, y)));
                float* px = &px_[idx(x, y)];
                for (int i = 0; i < 4; ++i) px[i] *= k;
            }
    }
    /// Composites an 8-bit coverage mask (for example a rendered glyph) centred at `centre`, `height` units tall.
    void drawMask(const unsigned char* alpha, int maskW, int maskH, int maskPitch, Vec2 centre, float height, Color c);

    /// Copies the picture into the atlas area (same size) as straight alpha.
    void copyTo(TextureAtlas& atlas, const PixelRect& area) const;

private:
    static float coverage(float dUnits, float pixelScale) { return std::clamp(0.5f - dUnits * pixelScale, 0.0f, 1.0f); }
    float coverage(float dUnits) const { return coverage(dUnits, scale()); }
    float edgeFade(Vec2 p) const;
    size_t idx(int x, int y) const {
        return (static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)) * 4;
    }
    template <class F>
    void each(F&& colourAt) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) over(idx(x, y), colourAt(toUnits(x, y)));
    }
    void over(size_t i, Color c) {
        if (c.a <= 0) return;
        const float a = std::min(c.a, 1.0f);
        float* px = &px_[i];
        px[0] = c.r * a + px[0] * (1 - a);
        px[1] = c.g * a + px[1] * (1 - a);
        px[2] = c.b * a + px[2] * (1 - a);
        px[3] = a + px[3] * (1 - a);
    }

    int w_, h_;
    std::vector<float> px_;  // premultiplied r, g, b, a
};

}  // namespace nv
