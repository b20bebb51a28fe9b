#pragma once
// Glyphs of the bundled fonts rasterised on demand into the shared atlas, at a
// small set of pixel sizes, so every text of a frame samples the same texture
// as the sprites: 150 brick numbers are a few dozen quads in one batch.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/gfx/texture_atlas.hpp"

struct _TTF_Font;

namespace nv {

enum class FontStyle { Regular, Bold };

/// One rasterised glyph at one size. Offsets are pixels at that size.
struct Glyph {
    PixelRect area;  ///< in the atlas; empty for blank glyphs such as the space
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int left = 0;     ///< left edge of the area relative to the pen position
    int top = 0;      ///< top edge of the area above the baseline
    int advance = 0;  ///< pen movement after the glyph
};

/// Vertical metrics of a font at one size, in pixels.
struct FontMetrics {
    float ascent = 0;     ///< baseline to the top of the line box
    float descent = 0;    ///< baseline to the bottom of the line box (negative)
    float lineSkip = 0;   ///< baseline to baseline
    float capHeight = 0;  ///< baseline to the top of a capital H (also the digits' height)
};

class GlyphCache {
public:
    /// The cache over the shared sprite atlas; opens the bundled fonts on first use.
    static GlyphCache& shared();

    explicit GlyphCache(TextureAtlas& atlas);
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    /// True when both fonts were found and opened.
    bool ready() const { return fonts_[0].font && fonts_[1].font; }
    /// The raster size used for text that covers `pixelSize` screen pixels (a geometric ladder of sizes).
    static int bucketFor(float pixelSize);
    /// The glyph of `codepoint` at raster size `size`, rasterised now when new.
    const Glyph& glyph(FontStyle style, int size, char32_t codepoint);
    FontMetrics metrics(FontStyle style, int size);
    /// Extra pen movement between two glyphs, in pixels.
    int kerning(FontStyle style, int size, char32_t left, char32_t right);
    /// Increases when the glyph area was cleared to make room; cached layouts must be rebuilt.
    uint32_t generation() const { return generation_; }
    TextureAtlas& atlas() { return atlas_; }

private:
    struct Font {
        std::vector<unsigned char> data;
        _TTF_Font* font = nullptr;
        int size = 0;
    };
    _TTF_Font* fontAt(FontStyle style, int size);
    Glyph rasterise(FontStyle style, int size, char32_t cp);

    TextureAtlas& atlas_;
    Font fonts_[2];
    bool initedTtf_ = false;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::unordered_map<uint32_t, FontMetrics> metrics_;
    uint32_t generation_ = 1;
    Glyph blank_;
};

}  // namespace nv
