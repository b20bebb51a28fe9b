/*
 * Lays a UTF-8 string out into glyph quads in local units and draws them through the node's
 * transform. Setters only mark the layout stale; the work waits until emit() or a preferred size
 * asks for it. layout() measures each line in a first pass, because alignment needs the widths,
 * and places glyphs in a second. Its results are stored with the bucket, atlas generation and
 * rectangle they were made for, and emit() compares these before reusing the quads.
 */
#include "engine/gfx/text.hpp"

#include <cmath>

#include "engine/gfx/draw_list.hpp"

namespace nv {

namespace {
// Decodes one UTF-8 sequence at s[i]; malformed bytes read as '?'.
char32_t nextCodepoint(const std::string& s, size_t& i) {
    // The caller guarantees i < s.size(); i moves past at least this byte, so decoding loops end.
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : -1;
    if (extra < 0) return '?';
    // Keeps the payload bits of the lead byte: 0xC3 0xA9 gives 3, then 3 << 6 | 0x29 = 0xE9.
    char32_t cp = c & (0x3f >> extra);
    while (extra-- > 0) {
        // The offending byte is not consumed, so decoding resumes with it and a newline after a
        // cut-off sequence still counts.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xc0) != 0x80) return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3f);
    }
    return cp;
}

bool sameRect(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
}  // namespace

Text::Text(std::string s, float size, FontStyle st, Color c) : text_(std::move(s)), fontSize_(size), style_(st) {
    color = c;
}

// The layout cache is left out, so its members start at their defaults and the copy lays itself
// out on first use.
Text::Text(const Text& o)
    : BehaviourOf<Text, Renderable>(o), raycastTarget(o.raycastTarget), outlineWidth(o.outlineWidth),
      outlineColor(o.outlineColor), text_(o.text_), fontSize_(o.fontSize_), style_(o.style_), hAlign_(o.hAlign_),
      vAlign_(o.vAlign_), lineSpacing_(o.lineSpacing_) {}

void Text::setText(std::string s) {
    // Setting an equal value keeps the cached layout; the other setters do the same.
    if (s == text_) return;
    text_ = std::move(s);
    dirty_ = true;
}

void Text::setFontSize(float s) {
    if (s == fontSize_) return;
    fontSize_ = s;
    dirty_ = true;
}

void Text::setFontStyle(FontStyle s) {
    if (s == style_) return;
    style_ = s;
    dirty_ = true;
}

void Text::setAlignment(HAlign h, VAlign v) {
    if (h == hAlign_ && v == vAlign_) return;
    hAlign_ = h;
    vAlign_ = v;
    dirty_ = true;
}

void Text::setLineSpacing(float s) {
    if (s == lineSpacing_) return;
    lineSpacing_ = s;
    dirty_ = true;
}

void Text::layout(int bucket, const Rect& rect, bool hasRect) {
    GlyphCache& cache = GlyphCache::shared();
    quads_.clear();
    const FontMetrics m = cache.metrics(style_, bucket);
    // At font size 36 and bucket 72, k is 0.5. Metrics and advances stay in raster pixels until
    // multiplied by it.
    const float k = fontSize_ / static_cast<float>(bucket);  // local units per raster pixel
    const float skip = m.lineSkip * lineSpacing_;

    // First pass: line widths in raster pixels.
    float lineWidths[64];
    constexpr int kMaxLines = 64;
    int lines = 1;
    {
        float w = 0;
        char32_t prev = 0;
        for (size_t i = 0; i < text_.size();) {
            const char32_t cp = nextCodepoint(text_, i);
            if (cp == '\n') {
                // Lines past the array's end are still counted but not measured; the count is
                // clamped below and the second pass stops there.
                if (lines <= kMaxLines) lineWidths[lines - 1] = w;
                ++lines;
                w = 0;
                prev = 0;
                continue;
            }
            if (prev) w += static_cast<float>(cache.kerning(style_, bucket, prev, cp));
            w += static_cast<float>(cache.glyph(style_, bucket, cp).advance);
            prev = cp;
        }
        if (lines <= kMaxLines) lineWidths[lines - 1] = w;
    }
    lines = std::min(lines, kMaxLines);
    float widest = 0;
    for (int i = 0; i < lines; ++i) widest = std::max(widest, lineWidths[i]);
    // The block runs from the first cap line to the last baseline: cap height 50, skip 80 and
    // three lines give 50 + 2 * 80 = 210 raster pixels.
    const float blockH = m.capHeight + skip * static_cast<float>(lines - 1);
    width_ = widest * k;
    height_ = blockH * k;

    // Where the cap line of the first line sits, in local units.
    const Rect r = hasRect ? rect : Rect{0, 0, 0, 0};
    float top;
    switch (vAlign_) {
        case VAlign::Top:
            // Lowers the cap line by the space between ascent and cap height, so the ascent meets
            // the top edge.
            top = r.y + r.h - (m.ascent - m.capHeight) * k;
            break;
        case VAlign::Bottom:
            top = r.y + (blockH - m.descent) * k;
            break;
        default:
            // Centres the block from cap line to last baseline, so descenders don't shift it.
            top = r.y + r.h * 0.5f + blockH * k * 0.5f;
            break;
    }

    int line = 0;
    float pen = 0;
    char32_t prev = 0;
    auto lineStart = [&](int li) {
        const float w = lineWidths[li] * k;
        switch (hAlign_) {
            case HAlign::Left:
                return r.x;
            case HAlign::Right:
                return r.x + r.w - w;
            default:
                return r.x + (r.w - w) * 0.5f;
        }
    };
    float x0 = lineStart(0);
    for (size_t i = 0; i < text_.size();) {
        const char32_t cp = nextCodepoint(text_, i);
        if (cp == '\n') {
            if (++line >= lines) break;
            x0 = lineStart(line);
            pen = 0;
            prev = 0;
            continue;
        }
        if (prev) pen += static_cast<float>(cache.kerning(style_, bucket, prev, cp));
        const Glyph g = cache.glyph(style_, bucket, cp);  // a copy: the cache may be cleared by a later glyph
        // Local y points up, so each further line subtracts one skip.
        const float baseline = top - (m.capHeight + skip * static_cast<float>(line)) * k;
        // Glyphs without pixels add no quad but still advance the pen.
        if (g.area.w > 0 && g.area.h > 0) {
            const float gx = x0 + (pen + static_cast<float>(g.left)) * k;
            const float gy = baseline + static_cast<float>(g.top) * k;
            quads_.push_back({gx, gy - static_cast<float>(g.area.h) * k, gx + static_cast<float>(g.area.w) * k, gy,
                              g.u0, g.v0, g.u1, g.v1});
        }
        pen += static_cast<float>(g.advance);
        prev = cp;
    }
    cachedBucket_ = bucket;
    cachedGeneration_ = cache.generation();
    cachedRect_ = rect;
    cachedHasRect_ = hasRect;
    dirty_ = false;
}

float Text::preferredWidth() {
    // Before the first layout the output scale is unknown, so the bucket comes from the font size
    // alone; later calls keep the last one used.
    if (dirty_ || cachedBucket_ == 0)
        layout(cachedBucket_ ? cachedBucket_ : GlyphCache::bucketFor(fontSize_), cachedRect_, cachedHasRect_);
    return width_;
}

float Text::preferredHeight() {
    // Called for its side effect: it brings height_ up to date together with width_.
    preferredWidth();
    return height_;
}

void Text::emit(DrawContext& ctx) {
    if (text_.empty() || fontSize_ <= 0) return;
    const Color c = drawnColor();
    if (c.a <= 0) return;
    GlyphCache& cache = GlyphCache::shared();
    // The bucket follows the size on the output, so a change of scale can trigger a new layout
    // even though the text is unchanged.
    const int bucket = GlyphCache::bucketFor(fontSize_ * ctx.pixelsPerUnit);
    const Rect rect = ctx.hasRect ? ctx.rect : Rect{};
    if (dirty_ || bucket != cachedBucket_ || cachedGeneration_ != cache.generation() || ctx.hasRect != cachedHasRect_ ||
        !sameRect(rect, cachedRect_))
        layout(bucket, rect, ctx.hasRect);
    const Affine& m = ctx.toOutput;
    const TextureAtlas* atlas = &cache.atlas();
    // Upright text drawn at its raster size is snapped to whole pixels so it stays sharp.
    const bool upright = m.b == 0 && m.c == 0;
    // Font size 20 at 1.8 pixels per unit is 36 pixels; with bucket 36 the ratio is 1 and the
    // glyphs snap.
    const float scaleRatio = fontSize_ * ctx.pixelsPerUnit / static_cast<float>(bucket);
    const bool snap = upright && std::fabs(scaleRatio - 1.0f) < 0.02f;
    auto drawAll = [&](Vec2 offset, SDL_Color sc) {
        for (const GlyphQuad& q : quads_) {
            const float x0 = q.x0 + offset.x, x1 = q.x1 + offset.x, y0 = q.y0 + offset.y, y1 = q.y1 + offset.y;
            // Corners run bottom-left, top-left, top-right, bottom-right in local space; uv below
            // must keep this order, with v1 at the bottom.
            Vec2 p[4] = {m.apply({x0, y0, 0}).xy(), m.apply({x0, y1, 0}).xy(), m.apply({x1, y1, 0}).xy(),
                         m.apply({x1, y0, 0}).xy()};
            if (snap) {
                // Size and top-left corner are rounded separately, so a glyph keeps its pixel size
                // wherever it lands. Rounding each corner alone could stretch it by a pixel. The
                // height is bottom minus top because output y grows downwards.
                const float w = std::round(p[3].x - p[0].x), h = std::round(p[0].y - p[1].y);
                const float x = std::round(p[1].x), y = std::round(p[1].y);
                p[0] = {x, y + h};
                p[1] = {x, y};
                p[2] = {x + w, y};
                p[3] = {x + w, y + h};
            }
            const Vec2 uv[4] = {{q.u0, q.v1}, {q.u0, q.v0}, {q.u1, q.v0}, {q.u1, q.v1}};
            ctx.list.quad(atlas, p, uv, sc);
        }
    };
    if (outlineWidth > 0 && outlineColor.a > 0) {
        // Takes the text colour's alpha but not its hue, so the outline fades with the label and
        // keeps its own colour.
        const Color oc{outlineColor.r * tint.r, outlineColor.g * tint.g, outlineColor.b * tint.b,
                       outlineColor.a * tint.a * color.a};
        const SDL_Color osc = DrawList::toSdl(oc);
        // Shortens the diagonal steps to length 1, so all eight copies lie equally far out.
        constexpr float kDiagonal = 0.7071f;
        const Vec2 dirs[8] = {{1, 0},
                              {-1, 0},
                              {0, 1},
                              {0, -1},
                              {kDiagonal, kDiagonal},
                              {-kDiagonal, kDiagonal},
                              {kDiagonal, -kDiagonal},
                              {-kDiagonal, -kDiagonal}};
        for (const Vec2& d : dirs) drawAll(d * outlineWidth, osc);
    }
    // Drawn last so the fill covers the outline copies.
    drawAll({0, 0}, DrawList::toSdl(c));
}

}  // namespace nv
