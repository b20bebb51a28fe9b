/*
 * Turns characters into glyph images in the shared atlas, each made once per style and size.
 * Callers choose a raster size with bucketFor and then ask for glyphs, metrics and kerning at that
 * size. A glyph missing from the map goes through rasterise, which renders it with SDL_ttf, trims
 * it to its inked box and copies it into the atlas. When the atlas is full the glyph map is
 * emptied and the generation rises, so areas and texture coordinates taken earlier no longer hold.
 */
#include "engine/gfx/glyph_cache.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/gfx/resource_file.hpp"
#include "engine/gfx/sprites.hpp"

namespace nv {

namespace {
// Raster sizes grow by 12% a step: text drawn between two steps is scaled down
// from the next one by at most that much, which keeps it crisp, and a scale
// animation crosses only a few steps (each rasterised once).
constexpr float kBucketGrowth = 1.12f;
constexpr int kMinBucket = 8;
constexpr int kMaxBucket = 256;   // larger text is scaled up from this size
constexpr int kGlyphPadding = 2;  // clear pixels around a glyph so filtering never reads a neighbour

const std::vector<int>& buckets() {
    // Built once on the first call as 8, 9, 10, 11, 13, 14, 16 and so on, with 256 last. bucketFor
    // takes the first size that fits, so the list must stay in rising order.
    static const std::vector<int> sizes = [] {
        std::vector<int> s;
        float v = kMinBucket;
        while (static_cast<int>(std::lround(v)) < kMaxBucket) {
            const int r = static_cast<int>(std::lround(v));
            // Growth is applied to the unrounded value, so rounding errors don't add up. The check
            // drops a size repeated by rounding, which a smaller growth factor or minimum could
            // cause.
            if (s.empty() || s.back() != r) s.push_back(r);
            v *= kBucketGrowth;
        }
        s.push_back(kMaxBucket);
        return s;
    }();
    return sizes;
}

uint64_t glyphKey(FontStyle style, int size, char32_t cp) {
    // Bit 63 holds the bold flag, the size starts at bit 32 and the code point fills the low 32
    // bits, so the three can't overlap at ladder sizes.
    return (static_cast<uint64_t>(style == FontStyle::Bold) << 63) | (static_cast<uint64_t>(size) << 32) | cp;
}
}  // namespace

GlyphCache& GlyphCache::shared() {
    static GlyphCache cache(Sprites::shared().atlas());
    return cache;
}

GlyphCache::GlyphCache(TextureAtlas& atlas) : atlas_(atlas) {
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) {
            logError("text: TTF_Init failed: {}", TTF_GetError());
            return;
        }
        initedTtf_ = true;
    }
    const char* files[2] = {"fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf"};
    for (int i = 0; i < 2; ++i) {
        auto data = readResourceFile(files[i]);
        if (!data) continue;
        fonts_[i].data = std::move(*data);
        // SDL reads these bytes in place and SDL_ttf returns to them for later glyphs, so the
        // vector must stay unchanged for as long as the font is open.
        SDL_RWops* rw = SDL_RWFromConstMem(fonts_[i].data.data(), static_cast<int>(fonts_[i].data.size()));
        fonts_[i].font = TTF_OpenFontRW(rw, 1, 32);
        if (!fonts_[i].font) {
            logError("text: cannot open {}: {}", files[i], TTF_GetError());
            continue;
        }
        fonts_[i].size = 32;
        TTF_SetFontHinting(fonts_[i].font, TTF_HINTING_LIGHT);
        TTF_SetFontKerning(fonts_[i].font, 1);
    }
}

GlyphCache::~GlyphCache() {
    // After TTF_Quit the faces are already gone with the library.
    if (!TTF_WasInit()) return;
    // The fonts close before the library quits and while their data vectors still exist. TTF_Quit
    // runs only if this object did the TTF_Init.
    for (auto& f : fonts_)
        if (f.font) TTF_CloseFont(f.font);
    if (initedTtf_) TTF_Quit();
}

int GlyphCache::bucketFor(float pixelSize) {
    // With 20.5 pixels the wanted size is 19.9 and step 20 is taken; with 21 it is 20.4 and step
    // 22 is taken. Sizes past the ladder get 256.
    const auto& b = buckets();
    // A step of 3% over the size is still taken: scaling up that little is not visible.
    const float want = pixelSize * 0.97f;
    for (int s : b)
        if (static_cast<float>(s) >= want) return s;
    return b.back();
}

_TTF_Font* GlyphCache::fontAt(FontStyle style, int size) {
    Font& f = fonts_[style == FontStyle::Bold ? 1 : 0];
    if (!f.font) return nullptr;
    // Each style has one face that is resized in place, so it keeps the size of the last request.
    // Fetch it through here before every measurement or rendering.
    if (f.size != size) {
        TTF_SetFontSize(f.font, size);
        f.size = size;
    }
    return f.font;
}

FontMetrics GlyphCache::metrics(FontStyle style, int size) {
    const uint32_t key = (static_cast<uint32_t>(style == FontStyle::Bold) << 16) | static_cast<uint32_t>(size);
    if (auto it = metrics_.find(key); it != metrics_.end()) return it->second;
    FontMetrics m;
    if (TTF_Font* f = fontAt(style, size)) {
        m.ascent = static_cast<float>(TTF_FontAscent(f));
        m.descent = static_cast<float>(TTF_FontDescent(f));
        m.lineSkip = static_cast<float>(TTF_FontLineSkip(f));
        int minx, maxx, miny, maxy, adv;
        m.capHeight = TTF_GlyphMetrics32(f, 'H', &minx, &maxx, &miny, &maxy, &adv) == 0 ? static_cast<float>(maxy)
                                                                                        : m.ascent * 0.75f;
    } else {
        // No font: plausible numbers keep layouts finite.
        m = {size * 0.93f, -size * 0.24f, size * 1.17f, size * 0.73f};
    }
    // The fallback numbers are stored too. Metrics don't depend on the atlas, so they survive when
    // the glyphs are cleared.
    metrics_[key] = m;
    return m;
}

int GlyphCache::kerning(FontStyle style, int size, char32_t left, char32_t right) {
    TTF_Font* f = fontAt(style, size);
    return f ? TTF_GetFontKerningSizeGlyphs32(f, left, right) : 0;
}

const Glyph& GlyphCache::glyph(FontStyle style, int size, char32_t cp) {
    const uint64_t key = glyphKey(style, size, cp);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    // rasterise may empty glyphs_, so the entry is added only afterwards. For the same reason a
    // returned reference may dangle after a later call that adds a glyph. Blank and failed results
    // are stored as well and aren't tried again.
    Glyph g = rasterise(style, size, cp);
    return glyphs_.emplace(key, g).first->second;
}

Glyph GlyphCache::rasterise(FontStyle style, int size, char32_t cp) {
    Glyph g;
    TTF_Font* f = fontAt(style, size);
    if (!f) return g;
    // The substitute is stored under the code point that was asked for, so each missing character
    // gets its own copy of the question mark.
    if (!TTF_GlyphIsProvided32(f, cp)) cp = '?';
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    if (TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &adv) != 0) return g;
    g.advance = adv;
    // From here on every early return still carries the advance, so the pen moves even when
    // nothing is drawn.
    if (maxx <= minx || maxy <= miny) return g;  // blank glyph
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255});
    if (!s) return g;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!argb) return g;
    // The surface has the pen at x = max(0, -minx) and the baseline at the font's ascent; keep only the inked box.
    const int ascent = TTF_FontAscent(f);
    // With minx -2 the pen is at column 2, so ink starting at column 0 gives left = -2. With minx
    // 1 the pen is at column 0 and ink from column 1 gives left = 1.
    const int penX = std::max(0, -minx);
    // The box starts inside out, so a surface without ink leaves x1 below x0 and the glyph stays
    // blank.
    int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
    SDL_LockSurface(argb);
    const auto* px = static_cast<const uint8_t*>(argb->pixels);
    auto alphaAt = [&](int x, int y) { return reinterpret_cast<const uint32_t*>(px + y * argb->pitch)[x] >> 24; };
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x)
            if (alphaAt(x, y) != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 >= x0 && y1 >= y0) {
        const int w = x1 - x0 + 1, h = y1 - y0 + 1;
        PixelRect area;
        if (!atlas_.allocate(w, h, kGlyphPadding, area)) {
            logWarning("text: glyph atlas full; clearing the glyphs and starting again");
            // The stored glyphs point into the space being given back, so the map must be emptied
            // with it, and the new generation tells holders of cached layouts to rebuild.
            atlas_.releaseFromMark();
            glyphs_.clear();
            ++generation_;
            // A second failure means the glyph doesn't fit even in the freed space; it is returned
            // with its advance but no picture.
            if (!atlas_.allocate(w, h, kGlyphPadding, area)) {
                SDL_UnlockSurface(argb);
                SDL_FreeSurface(argb);
                return g;
            }
        }
        // Pixels are white with the coverage in alpha, so vertex colours can tint them: coverage
        // 128 becomes 0x80ffffff.
        uint32_t* dst = atlas_.pixels();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                dst[static_cast<size_t>(area.y + y) * static_cast<size_t>(atlas_.width()) +
                    static_cast<size_t>(area.x + x)] = (alphaAt(x0 + x, y0 + y) << 24) | 0x00ffffffu;
        atlas_.markDirty(area);
        g.area = area;
        g.left = x0 - penX;
        // With an ascent of 30 and the first inked row at 8, the top edge lies 22 pixels above the
        // baseline.
        g.top = ascent - y0;
        const float aw = static_cast<float>(atlas_.width()), ah = static_cast<float>(atlas_.height());
        g.u0 = static_cast<float>(area.x) / aw;
        g.v0 = static_cast<float>(area.y) / ah;
        g.u1 = static_cast<float>(area.x + w) / aw;
        g.v1 = static_cast<float>(area.y + h) / ah;
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return g;
}

}  // namespace nv
