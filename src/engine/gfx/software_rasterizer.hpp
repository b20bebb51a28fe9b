#pragma once
// Draws the upright single-colour quads of a frame straight into a 32-bit
// surface, for renderers without a GPU (headless screenshots, machines that
// fall back to software). SDL's software renderer blends a scaled, tinted
// texture through a slow general path, one call per quad; here each sprite is
// scaled once (bilinear, premultiplied) and kept, and every later draw of it
// is a tinted blend of its rows, skipping the pixels it leaves untouched.
// Turned quads and quads with shaded corners are left to the caller.
#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/gfx/texture_atlas.hpp"

namespace nv {

class SoftwareRasterizer {
public:
    /// Counters since begin().
    struct Stats {
        int quads = 0;          ///< quads drawn here
        long pixels = 0;        ///< pixels blended or filled
        int scaledSprites = 0;  ///< sprite scalings made (cache misses)
    };

    /// Draws into `target` from now on (32 bits a pixel, 8-bit colour channels); null stops drawing.
    void begin(SDL_Surface* target);
    /// True when the quad with corners bl, tl, tr, br of the draw list can be drawn here: upright, one colour.
    static bool drawable(const SDL_Vertex& bl, const SDL_Vertex& tl, const SDL_Vertex& tr, const SDL_Vertex& br);
    /// Draws a drawable() quad by its bottom-left, top-left and bottom-right corners; `atlas` null means a plain fill.
    void quad(const SDL_Vertex& bl, const SDL_Vertex& tl, const SDL_Vertex& br, const TextureAtlas* atlas);
    /// True while drawing into a surface.
    bool active() const { return target_ != nullptr; }
    const Stats& stats() const { return stats_; }
    /// Bytes held by scaled sprites.
    size_t cacheBytes() const { return cacheBytes_; }

private:
    struct Key {
        const TextureAtlas* atlas;
        int sx, sy, sw, sh;  // source rectangle in the atlas
        int dw, dh;          // drawn size
        bool flipH, flipV;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Span {
        int first = 0, end = 0;  // the row's pixels with any alpha: [first, end)
    };
    struct Scaled {
        std::vector<uint32_t> pixels;  // premultiplied 0xAARRGGBB, dw x dh
        std::vector<Span> rows;
    };

    const Scaled& scaled(const Key& k);
    void fill(int x0, int y0, int x1, int y1, SDL_Color c);
    void blit(const Scaled& s, const Key& k, int x0, int y0, int cx0, int cy0, int cx1, int cy1, SDL_Color c);

    SDL_Surface* target_ = nullptr;
    std::unordered_map<Key, Scaled, KeyHash> cache_;
    const TextureAtlas* cachedAtlas_ = nullptr;
    uint64_t cachedVersion_ = 0;
    size_t cacheBytes_ = 0;
    Stats stats_;
    // Scratch of a scaling, kept between them.
    std::vector<uint32_t> source_;
    std::vector<uint32_t> across_[2];
    // Where a drawn pixel samples its source: the lower source pixel, the upper, the upper's weight 0..256.
    struct Tap {
        int lo, hi;
        uint32_t weight;
    };
    static void taps(std::vector<Tap>& out, int drawn, int source, bool flip);
    std::vector<Tap> columns_, rows_;
};

}  // namespace nv
