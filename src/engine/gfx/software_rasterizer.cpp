#include "engine/gfx/software_rasterizer.hpp"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nv {

namespace {

// Scaled sprites past this many bytes are dropped all at once: a frame's worth is a few megabytes
// (the widest is the backdrop, stretched over the whole screen).
constexpr size_t kCacheLimit = 96u << 20;

// x / 255 rounded, exact for products of two bytes.
inline uint32_t div255(uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

uint32_t premultiply(uint32_t argb) {
    const uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    const uint32_t r = div255(((argb >> 16) & 0xff) * a), g = div255(((argb >> 8) & 0xff) * a),
                   b = div255((argb & 0xff) * a);
    return a << 24 | r << 16 | g << 8 | b;
}

// Blends premultiplied `s` over `d`: d = s + d * (1 - s.a), channel by channel.
inline uint32_t over(uint32_t s, uint32_t d) {
    const uint32_t ia = 255 - (s >> 24);
    uint32_t rb = (d & 0x00ff00ffu) * ia + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    uint32_t ag = ((d >> 8) & 0x00ff00ffu) * ia + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
    return s + (rb | ag);
}

// `t` (premultiplied) tinted by factors 0..255 per channel.
inline uint32_t tint(uint32_t t, uint32_t fa, uint32_t fr, uint32_t fg, uint32_t fb) {
    return div255((t >> 24) * fa) << 24 | div255(((t >> 16) & 0xff) * fr) << 16 | div255(((t >> 8) & 0xff) * fg) << 8 |
           div255((t & 0xff) * fb);
}

// Blends `n` texels tinted by the factors over `dst`.
void blendRow(uint32_t* dst, const uint32_t* src, int n, uint32_t fa, uint32_t fr, uint32_t fg, uint32_t fb) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i k128 = _mm_set1_epi16(128);
    const __m128i k255 = _mm_set1_epi16(255);
    // Factors in memory order of a pixel: blue, green, red, alpha; twice, for two pixels.
    const __m128i f =
        _mm_setr_epi16(static_cast<short>(fb), static_cast<short>(fg), static_cast<short>(fr), static_cast<short>(fa),
                       static_cast<short>(fb), static_cast<short>(fg), static_cast<short>(fr), static_cast<short>(fa));
    auto d255 = [&](__m128i x) {
        x = _mm_add_epi16(x, k128);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
    auto half = [&](__m128i s, __m128i d) {
        s = d255(_mm_mullo_epi16(s, f));
        __m128i a = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
        a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
        return _mm_add_epi16(s, d255(_mm_mullo_epi16(d, _mm_sub_epi16(k255, a))));
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
#endif
    const bool plain = fa == 255 && fr == 255 && fg == 255 && fb == 255;
    for (; i < n; ++i) dst[i] = over(plain ? src[i] : tint(src[i], fa, fr, fg, fb), dst[i]);
}

// a + (b - a) * f / 256 on two channels at once (bytes 0 and 2 of each word); f is 0..256.
inline uint32_t lerpPair(uint32_t a, uint32_t b, uint32_t f) { return ((a * (256 - f) + b * f) >> 8) & 0x00ff00ffu; }

// Linear blend of two premultiplied pixels; a premultiplied result, since every channel gets the same weights.
inline uint32_t lerpPixel(uint32_t a, uint32_t b, uint32_t f) {
    return lerpPair(a & 0x00ff00ffu, b & 0x00ff00ffu, f) | lerpPair((a >> 8) & 0x00ff00ffu, (b >> 8) & 0x00ff00ffu, f)
                                                               << 8;
}

}  // namespace

size_t SoftwareRasterizer::KeyHash::operator()(const Key& k) const {
    size_t h = reinterpret_cast<uintptr_t>(k.atlas);
    for (const int v : {k.sx, k.sy, k.sw, k.sh, k.dw, k.dh, (k.flipH ? 1 : 0) | (k.flipV ? 2 : 0)})
        h = h * 1000003u ^ static_cast<size_t>(v);
    return h;
}

// Where destination pixel i of n samples a source of m pixels: the lower source pixel and the weight of the upper.
void SoftwareRasterizer::taps(std::vector<Tap>& out, int n, int m, bool flip) {
    out.resize(static_cast<size_t>(n));
    const float scale = static_cast<float>(m) / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        const int t = flip ? n - 1 - i : i;
        const float at = std::clamp((static_cast<float>(t) + 0.5f) * scale - 0.5f, 0.0f, static_cast<float>(m - 1));
        const int lo = static_cast<int>(at);
        out[static_cast<size_t>(i)] = {lo, std::min(lo + 1, m - 1),
                                       static_cast<uint32_t>((at - static_cast<float>(lo)) * 256.0f)};
    }
}

void SoftwareRasterizer::begin(SDL_Surface* target) {
    target_ = target && target->format && target->format->BytesPerPixel == 4 ? target : nullptr;
    stats_ = {};
}

void SoftwareRasterizer::fill(int x0, int y0, int x1, int y1, SDL_Color c) {
    auto* base = static_cast<uint8_t*>(target_->pixels);
    const uint32_t pre = premultiply(static_cast<uint32_t>(c.a) << 24 | static_cast<uint32_t>(c.r) << 16 |
                                     static_cast<uint32_t>(c.g) << 8 | c.b);
    stats_.pixels += static_cast<long>(x1 - x0) * (y1 - y0);
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(base + static_cast<ptrdiff_t>(y) * target_->pitch) + x0;
        if (c.a == 255)
            std::fill(row, row + (x1 - x0), pre);
        else
            for (int x = 0; x < x1 - x0; ++x) row[x] = over(pre, row[x]);
    }
}

const SoftwareRasterizer::Scaled& SoftwareRasterizer::scaled(const Key& k) {
    if (k.atlas != cachedAtlas_ || k.atlas->version() != cachedVersion_) {
        // Parts of the atlas were painted again (new glyphs): forget what was scaled from them.
        PixelRect changed;
        bool full = k.atlas != cachedAtlas_;
        const bool any = !full && k.atlas->changesSince(cachedVersion_, changed, full);
        if (full) {
            cache_.clear();
            cacheBytes_ = 0;
        } else if (any) {
            for (auto it = cache_.begin(); it != cache_.end();) {
                const Key& e = it->first;
                const bool overlaps = e.sx < changed.x + changed.w && changed.x < e.sx + e.sw &&
                                      e.sy < changed.y + changed.h && changed.y < e.sy + e.sh;
                if (overlaps) {
                    cacheBytes_ -= it->second.pixels.size() * sizeof(uint32_t);
                    it = cache_.erase(it);
                } else {
                    ++it;
                }
            }
        }
        cachedAtlas_ = k.atlas;
        cachedVersion_ = k.atlas->version();
    }
    if (const auto it = cache_.find(k); it != cache_.end()) return it->second;
    if (cacheBytes_ > kCacheLimit) {
        cache_.clear();
        cacheBytes_ = 0;
    }
    ++stats_.scaledSprites;
    Scaled s;
    s.pixels.resize(static_cast<size_t>(k.dw) * static_cast<size_t>(k.dh));
    s.rows.resize(static_cast<size_t>(k.dh));
    // The source premultiplied once, then filtered in two passes: each source row is blended across once
    // and kept while the rows drawn from it are blended down, so a sprite stretched over the whole screen
    // costs a few operations a pixel.
    const int aw = k.atlas->width();
    source_.resize(static_cast<size_t>(k.sw) * static_cast<size_t>(k.sh));
    for (int y = 0; y < k.sh; ++y)
        for (int x = 0; x < k.sw; ++x)
            source_[static_cast<size_t>(y * k.sw + x)] =
                premultiply(k.atlas->pixels()[static_cast<size_t>(k.sy + y) * aw + static_cast<size_t>(k.sx + x)]);
    taps(columns_, k.dw, k.sw, k.flipH);
    taps(rows_, k.dh, k.sh, k.flipV);
    across_[0].resize(static_cast<size_t>(k.dw));
    across_[1].resize(static_cast<size_t>(k.dw));
    int held[2] = {-1, -1};
    const auto acrossRow = [&](int sourceRow) -> const uint32_t* {
        for (int slot = 0; slot < 2; ++slot)
            if (held[slot] == sourceRow) return across_[slot].data();
        const int slot = held[0] == -1 || (held[1] != -1 && held[0] < held[1]) ? 0 : 1;
        held[slot] = sourceRow;
        const uint32_t* in = source_.data() + static_cast<size_t>(sourceRow) * static_cast<size_t>(k.sw);
        uint32_t* out = across_[slot].data();
        for (int x = 0; x < k.dw; ++x) {
            const Tap& t = columns_[static_cast<size_t>(x)];
            out[x] = lerpPixel(in[t.lo], in[t.hi], t.weight);
        }
        return out;
    };
    for (int y = 0; y < k.dh; ++y) {
        const Tap& t = rows_[static_cast<size_t>(y)];
        const uint32_t* top = acrossRow(t.lo);
        const uint32_t* bottom = acrossRow(t.hi);
        uint32_t* row = s.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(k.dw);
        Span span{k.dw, 0};
        for (int x = 0; x < k.dw; ++x) {
            const uint32_t p = lerpPixel(top[x], bottom[x], t.weight);
            row[x] = p;
            if (p >> 24) {
                span.first = std::min(span.first, x);
                span.end = x + 1;
            }
        }
        s.rows[static_cast<size_t>(y)] = span.end > span.first ? span : Span{};
    }
    cacheBytes_ += s.pixels.size() * sizeof(uint32_t);
    return cache_.emplace(k, std::move(s)).first->second;
}

void SoftwareRasterizer::blit(const Scaled& s, const Key& k, int x0, int y0, int cx0, int cy0, int cx1, int cy1,
                              SDL_Color c) {
    auto* base = static_cast<uint8_t*>(target_->pixels);
    // The tint carries the colour's alpha into the colour factors: the texels are premultiplied.
    const uint32_t fa = c.a, fr = div255(c.r * fa), fg = div255(c.g * fa), fb = div255(c.b * fa);
    for (int y = cy0; y < cy1; ++y) {
        const Span& span = s.rows[static_cast<size_t>(y - y0)];
        const int first = std::max(cx0, x0 + span.first), end = std::min(cx1, x0 + span.end);
        if (end <= first) continue;
        auto* row = reinterpret_cast<uint32_t*>(base + static_cast<ptrdiff_t>(y) * target_->pitch);
        const uint32_t* src = s.pixels.data() + static_cast<size_t>(y - y0) * static_cast<size_t>(k.dw);
        blendRow(row + first, src + (first - x0), end - first, fa, fr, fg, fb);
        stats_.pixels += end - first;
    }
}

bool SoftwareRasterizer::drawable(const SDL_Vertex& bl, const SDL_Vertex& tl, const SDL_Vertex& tr,
                                  const SDL_Vertex& br) {
    const bool upright = bl.position.x == tl.position.x && tr.position.x == br.position.x &&
                         bl.position.y == br.position.y && tl.position.y == tr.position.y;
    const auto same = [](SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    return upright && same(bl.color, tl.color) && same(bl.color, tr.color) && same(bl.color, br.color);
}

void SoftwareRasterizer::quad(const SDL_Vertex& bl, const SDL_Vertex& tl, const SDL_Vertex& br,
                              const TextureAtlas* atlas) {
    if (!target_) return;
    const SDL_Color c = bl.color;
    const float fx0 = std::min(bl.position.x, br.position.x), fx1 = std::max(bl.position.x, br.position.x);
    const float fy0 = std::min(bl.position.y, tl.position.y), fy1 = std::max(bl.position.y, tl.position.y);
    // Whole-pixel edges, each rounded on its own, as the SDL path does: neighbouring pieces (the patches of a
    // sliced picture) meet without a seam.
    const int x0 = static_cast<int>(std::lround(fx0)), x1 = static_cast<int>(std::lround(fx1));
    const int y0 = static_cast<int>(std::lround(fy0)), y1 = static_cast<int>(std::lround(fy1));
    ++stats_.quads;
    const int cx0 = std::max(x0, 0), cy0 = std::max(y0, 0);
    const int cx1 = std::min(x1, target_->w), cy1 = std::min(y1, target_->h);
    if (cx1 <= cx0 || cy1 <= cy0 || c.a == 0) return;
    if (!atlas) {
        fill(cx0, cy0, cx1, cy1, c);
        return;
    }
    // Texture edges of the picture's left/right and top/bottom, and whether the output mirrors them.
    const float tw = static_cast<float>(atlas->width()), th = static_cast<float>(atlas->height());
    const float uL = bl.tex_coord.x, uR = br.tex_coord.x, vT = tl.tex_coord.y, vB = bl.tex_coord.y;
    const bool outLeftIsPictureLeft = bl.position.x <= br.position.x;
    const bool outTopIsPictureTop = tl.position.y <= bl.position.y;
    Key k;
    k.atlas = atlas;
    k.flipH = outLeftIsPictureLeft ? uL > uR : uL < uR;
    k.flipV = outTopIsPictureTop ? vT > vB : vT < vB;
    const float su0 = std::min(uL, uR) * tw, su1 = std::max(uL, uR) * tw;
    const float sv0 = std::min(vT, vB) * th, sv1 = std::max(vT, vB) * th;
    k.sx = std::clamp(static_cast<int>(std::lround(su0)), 0, atlas->width() - 1);
    k.sy = std::clamp(static_cast<int>(std::lround(sv0)), 0, atlas->height() - 1);
    k.sw = std::clamp(static_cast<int>(std::lround(su1 - su0)), 1, atlas->width() - k.sx);
    k.sh = std::clamp(static_cast<int>(std::lround(sv1 - sv0)), 1, atlas->height() - k.sy);
    k.dw = x1 - x0;
    k.dh = y1 - y0;
    blit(scaled(k), k, x0, y0, cx0, cy0, cx1, cy1, c);
}

}  // namespace nv
