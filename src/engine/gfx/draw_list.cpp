/*
 * Gathers quads into one vertex and one index array, split into batches wherever the atlas
 * changes. begin() has to come first: it empties the arrays, drops the clip and sets the output
 * size that quads are culled against. DrawContext turns sprites into corners and texture
 * coordinates, maps them to output space and passes them to DrawList::quad(), which drops, cuts or
 * stores them. Nine-slice sprites arrive there piece by piece through spritePart().
 */
#include "engine/gfx/draw_list.hpp"

#include <algorithm>
#include <cmath>

#include "engine/gfx/sprites.hpp"

namespace nv {

void DrawList::begin(int outputWidth, int outputHeight) {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    hasClip_ = false;
    outW_ = static_cast<float>(outputWidth);
    outH_ = static_cast<float>(outputHeight);
    quads_ = 0;
}

void DrawList::setClip(const ClipRect* c) {
    // The rectangle is copied, so the caller's need not outlive the call; null turns clipping off.
    hasClip_ = c != nullptr;
    if (c) clip_ = *c;
}

SDL_Color DrawList::toSdl(const Color& c) {
    auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Looks at the last batch alone: atlases A, B, A make three batches, because joining the two A
// runs would change what is drawn over what. The reference holds only until the next batch is
// added.
DrawBatch& DrawList::batchFor(const TextureAtlas* atlas) {
    if (batches_.empty() || batches_.back().atlas != atlas) {
        DrawBatch b;
        b.atlas = atlas;
        b.firstVertex = static_cast<int>(vertices_.size());
        b.firstIndex = static_cast<int>(indices_.size());
        batches_.push_back(b);
    }
    return batches_.back();
}

void DrawList::quad(const TextureAtlas* atlas, const Vec2 p[4], const Vec2 uv[4], SDL_Color c) {
    const SDL_Color cs[4] = {c, c, c, c};
    quad(atlas, p, uv, cs);
}

void DrawList::quad(const TextureAtlas* atlas, const Vec2 pin[4], const Vec2 uvin[4], const SDL_Color c[4]) {
    if (c[0].a == 0 && c[1].a == 0 && c[2].a == 0 && c[3].a == 0) return;
    float bx0 = pin[0].x, bx1 = pin[0].x, by0 = pin[0].y, by1 = pin[0].y;
    for (int i = 1; i < 4; ++i) {
        bx0 = std::min(bx0, pin[i].x);
        bx1 = std::max(bx1, pin[i].x);
        by0 = std::min(by0, pin[i].y);
        by1 = std::max(by1, pin[i].y);
    }
    float cx0 = 0, cy0 = 0, cx1 = outW_, cy1 = outH_;
    if (hasClip_) {
        cx0 = std::max(cx0, clip_.x0);
        cy0 = std::max(cy0, clip_.y0);
        cx1 = std::min(cx1, clip_.x1);
        cy1 = std::min(cy1, clip_.y1);
    }
    // Touching an edge counts as outside. Dropping quads without width or height also keeps dx and
    // dy below from being zero for an upright quad.
    if (bx1 <= cx0 || bx0 >= cx1 || by1 <= cy0 || by0 >= cy1 || bx1 - bx0 <= 0 || by1 - by0 <= 0) return;

    Vec2 p[4] = {pin[0], pin[1], pin[2], pin[3]};
    Vec2 uv[4] = {uvin[0], uvin[1], uvin[2], uvin[3]};
    const bool inside = bx0 >= cx0 && bx1 <= cx1 && by0 >= cy0 && by1 <= cy1;
    // Corners 0-1 and 2-3 share x, 0-3 and 1-2 share y: an upright quad, cut exactly at a clip.
    const bool upright = p[0].x == p[1].x && p[2].x == p[3].x && p[0].y == p[3].y && p[1].y == p[2].y;
    if (!inside && hasClip_ && upright) {
        // Texture coordinates of an upright quad are affine in x and y: clamp the corners and re-evaluate them.
        const Vec2 o = pin[0];
        const float dx = pin[3].x - o.x, dy = pin[1].y - o.y;
        const Vec2 du = uvin[3] - uvin[0], dv = uvin[1] - uvin[0];
        for (int i = 0; i < 4; ++i) {
            p[i] = {std::clamp(pin[i].x, cx0, cx1), std::clamp(pin[i].y, cy0, cy1)};
            // With x from 100 to 200, u from 0 to 1 and a clip starting at 150, the left corners
            // move to 150 and their u becomes 0.5. dx and dy keep their sign, so mirrored quads
            // work too.
            uv[i] = uvin[0] + du * ((p[i].x - o.x) / dx) + dv * ((p[i].y - o.y) / dy);
        }
    }

    DrawBatch& b = batchFor(atlas);
    // Indices count from the batch's first vertex, not from the start of the array: the second
    // quad of any batch gets 4, 5, 6, 4, 6, 7.
    const int base = static_cast<int>(vertices_.size()) - b.firstVertex;
    for (int i = 0; i < 4; ++i) vertices_.push_back(SDL_Vertex{{p[i].x, p[i].y}, c[i], {uv[i].x, uv[i].y}});
    const int idx[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    indices_.insert(indices_.end(), idx, idx + 6);
    b.vertexCount += 4;
    b.indexCount += 6;
    ++quads_;
}

namespace {
// Plain rectangles (the white sprite) go without a texture: the software rasteriser fills
// them many times faster than it blends a stretched texel, and GPUs do not mind.
const TextureAtlas* atlasFor(const Sprite* s) { return s == Sprites::shared().white() ? nullptr : s->atlas; }
}  // namespace

void DrawContext::localQuad(const TextureAtlas* atlas, const Vec2 corners[4], const Vec2 uv[4], SDL_Color c) {
    Vec2 p[4];
    for (int i = 0; i < 4; ++i) p[i] = toOutput.apply(Vec3{corners[i]}).xy();
    list.quad(atlas, p, uv, c);
}

void DrawContext::sprite(const Sprite* s, const Rect& r, const Color& c, bool flipX, bool flipY) {
    if (!s) return;
    const float ul = flipX ? s->u1 : s->u0, ur = flipX ? s->u0 : s->u1;
    const float vt = flipY ? s->v1 : s->v0, vb = flipY ? s->v0 : s->v1;
    // Corners run bottom-left, top-left, top-right, bottom-right, and v grows downwards in the
    // atlas, so the bottom corners take vb.
    const Vec2 uv[4] = {{ul, vb}, {ul, vt}, {ur, vt}, {ur, vb}};
    const Affine& m = toOutput;
    // A sprite that looks the same at any angle is drawn upright around its mapped centre, which
    // lets quad() cut it exactly at a clip. This needs equal scale on both axes, within 0.1%;
    // otherwise the sprite takes the ordinary path below.
    if (s->rotationInvariant && (m.b != 0 || m.c != 0)) {
        const float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
        if (std::fabs(sx - sy) <= 1e-3f * std::max(sx, sy)) {
            const Vec2 c0 = m.apply({r.x + r.w * 0.5f, r.y + r.h * 0.5f, 0}).xy();
            const float hw = r.w * 0.5f * sx, hh = r.h * 0.5f * sy;
            const Vec2 p[4] = {
                {c0.x - hw, c0.y + hh}, {c0.x - hw, c0.y - hh}, {c0.x + hw, c0.y - hh}, {c0.x + hw, c0.y + hh}};
            list.quad(atlasFor(s), p, uv, DrawList::toSdl(c));
            return;
        }
    }
    const Vec2 corners[4] = {{r.x, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}, {r.x + r.w, r.y}};
    localQuad(atlasFor(s), corners, uv, DrawList::toSdl(c));
}

void DrawContext::spritePart(const Sprite* s, const Rect& r, float fu0, float fv0, float fu1, float fv1,
                             const Color& c) {
    if (!s || r.w <= 0 || r.h <= 0) return;
    // The fractions are of the sprite, not of the atlas: 0.5 in a sprite spanning u 0.2 to 0.6
    // gives 0.4.
    const float u0 = lerp(s->u0, s->u1, fu0), u1 = lerp(s->u0, s->u1, fu1);
    const float v0 = lerp(s->v0, s->v1, fv0), v1 = lerp(s->v0, s->v1, fv1);
    const Vec2 corners[4] = {{r.x, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}, {r.x + r.w, r.y}};
    const Vec2 uv[4] = {{u0, v1}, {u0, v0}, {u1, v0}, {u1, v1}};
    localQuad(atlasFor(s), corners, uv, DrawList::toSdl(c));
}

void DrawContext::sliced(const Sprite* s, const Rect& r, float borderScale, const Color& c, float fillAmount) {
    if (!s || r.w <= 0 || r.h <= 0) return;
    // Without borders a partial fill shortens the rectangle and the texture range together, so the
    // picture is uncovered from the left rather than squeezed.
    if (!s->border.any()) {
        if (fillAmount >= 1.0f)
            sprite(s, r, c);
        else
            spritePart(s, {r.x, r.y, r.w * std::max(fillAmount, 0.0f), r.h}, 0, 0, std::max(fillAmount, 0.0f), 1, c);
        return;
    }
    const float pw = static_cast<float>(s->pixels.w), ph = static_cast<float>(s->pixels.h);
    float l = s->border.left * borderScale, rr = s->border.right * borderScale;
    float b = s->border.bottom * borderScale, t = s->border.top * borderScale;
    // Borders larger than the rectangle shrink, all by one factor so round corners stay round.
    float k = 1.0f;
    // Borders of 30 and 30 in a width of 40 give k = 2/3, so each becomes 20 and the middle
    // column, left with no width, is skipped in the loop.
    if (l + rr > r.w) k = std::min(k, r.w / (l + rr));
    if (b + t > r.h) k = std::min(k, r.h / (b + t));
    l *= k;
    rr *= k;
    b *= k;
    t *= k;
    const float xs[4] = {r.x, r.x + l, r.x + r.w - rr, r.x + r.w};
    const float ys[4] = {r.y, r.y + b, r.y + r.h - t, r.y + r.h};
    // Fractions of the sprite (u from the left, v from the top).
    const float us[4] = {0, s->border.left / pw, 1 - s->border.right / pw, 1};
    // Rows go from the bottom up while v counts from the top, hence 1 down to 0. Both tables use
    // the unscaled borders: borderScale and k change the drawn size of a border, never the part of
    // the sprite it shows.
    const float vs[4] = {1, 1 - s->border.bottom / ph, s->border.top / ph, 0};
    const float cut = r.x + r.w * std::clamp(fillAmount, 0.0f, 1.0f);
    for (int iy = 0; iy < 3; ++iy)
        for (int ix = 0; ix < 3; ++ix) {
            float x0 = xs[ix], x1 = xs[ix + 1];
            if (x1 <= x0 || ys[iy + 1] <= ys[iy] || x0 >= cut) continue;
            float fu1 = us[ix + 1];
            if (x1 > cut) {
                // The column holding the cut loses texture in step with width: from x 20 to 80
                // with u 0.25 to 0.75, a cut at 50 ends it at u 0.5.
                fu1 = lerp(us[ix], us[ix + 1], (cut - x0) / (x1 - x0));
                x1 = cut;
            }
            spritePart(s, {x0, ys[iy], x1 - x0, ys[iy + 1] - ys[iy]}, us[ix], vs[iy + 1], fu1, vs[iy], c);
        }
}

}  // namespace nv
