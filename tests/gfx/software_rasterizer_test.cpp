/*
 * Draws quads with SoftwareRasterizer into a small SDL surface and reads pixels back to check
 * blending, clipping, scaling, flipping, tinting and rescaling after an atlas change. Each of
 * these tests clears a Surface, hands it to begin(), passes the three corners of a Quad to quad(),
 * then looks at single pixels and at the stats. The last test draws one scene twice, directly and
 * through SDL, and compares the two pictures channel by channel.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <span>

#include "engine/gfx/offscreen.hpp"
#include "engine/gfx/software_rasterizer.hpp"
#include "engine/gfx/texture_atlas.hpp"
#include "gfx_test_scene.hpp"
#include "neon_test_scene.hpp"

namespace nv {
namespace {

constexpr int kSize = 32;

struct Surface {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGB888);
    ~Surface() { SDL_FreeSurface(s); }
    // Rows are stepped in bytes by pitch, since SDL may pad them past kSize * 4; the mask drops
    // the unused top byte so the result compares with a plain 0xRRGGBB.
    uint32_t at(int x, int y) const {
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x] & 0xffffff;
    }
    void clear(uint32_t rgb) {
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] = rgb;
    }
};

// Corners in output pixels (y down) as the draw list writes them, with texture coordinates of the whole atlas.
struct Quad {
    SDL_Vertex bl, tl, br;
    Quad(float x0, float y0, float x1, float y1, SDL_Color c, bool flipX = false) {
        const float uL = flipX ? 1.0f : 0.0f, uR = flipX ? 0.0f : 1.0f;
        bl = {{x0, y1}, c, {uL, 1}};
        tl = {{x0, y0}, c, {uL, 0}};
        br = {{x1, y1}, c, {uR, 1}};
    }
};

int channel(uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xff); }

TEST(SoftwareRasterizer, BlendsAPlainFillLikeStraightAlphaBlending) {
    Surface out;
    out.clear(0x204060);
    SoftwareRasterizer r;
    r.begin(out.s);
    const Quad q(4, 4, 12, 12, SDL_Color{200, 100, 0, 128});
    r.quad(q.bl, q.tl, q.br, nullptr);
    // 128/255 of the colour over the rest of the background.
    const auto expect = [](int c, int bg) { return (c * 128 + bg * 127 + 127) / 255; };
    // For red that is (200 * 128 + 32 * 127 + 127) / 255 = 116, the last 127 rounding to nearest;
    // one level of slack leaves the rasterizer its own rounding.
    const uint32_t p = out.at(8, 8);
    EXPECT_NEAR(channel(p, 16), expect(200, 0x20), 1);
    EXPECT_NEAR(channel(p, 8), expect(100, 0x40), 1);
    EXPECT_NEAR(channel(p, 0), expect(0, 0x60), 1);
    EXPECT_EQ(out.at(3, 8), 0x204060u);   // left of the quad
    EXPECT_EQ(out.at(12, 8), 0x204060u);  // the right edge is not the quad's
    EXPECT_EQ(r.stats().quads, 1);
}

TEST(SoftwareRasterizer, DrawsOnlyThePartOfAQuadInsideTheSurface) {
    Surface out;
    out.clear(0);
    SoftwareRasterizer r;
    r.begin(out.s);
    const Quad q(-100, 20, 10, 1000, SDL_Color{255, 255, 255, 255});
    r.quad(q.bl, q.tl, q.br, nullptr);
    EXPECT_EQ(out.at(0, 31), 0xffffffu);
    EXPECT_EQ(out.at(9, 20), 0xffffffu);
    EXPECT_EQ(out.at(10, 20), 0u);
    EXPECT_EQ(out.at(5, 19), 0u);
    // Columns 0 to 9 and rows 20 to 31 are left after the cut: 120 pixels, not the 110 x 980 asked
    // for.
    EXPECT_EQ(r.stats().pixels, 10 * 12);
}

TEST(SoftwareRasterizer, ScalesAndFlipsASpriteAndTintsIt) {
    // A 4 x 4 atlas: left half red, right half opaque white.
    TextureAtlas atlas(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) atlas.pixels()[y * 4 + x] = x < 2 ? 0xffff0000u : 0xffffffffu;
    Surface out;
    for (const bool flip : {false, true}) {
        out.clear(0);
        SoftwareRasterizer r;
        r.begin(out.s);
        const Quad q(0, 0, 16, 16, SDL_Color{255, 255, 0, 255}, flip);  // yellow tint
        r.quad(q.bl, q.tl, q.br, &atlas);
        // Each texel covers four pixels, so x = 1 and x = 14 lie well away from the colour seam at
        // x = 8. The tint multiplies: red stays red, white turns yellow.
        const uint32_t left = out.at(1, 8), right = out.at(14, 8);
        const uint32_t red = 0xff0000, yellow = 0xffff00;
        EXPECT_EQ(left, flip ? yellow : red) << "flipped " << flip;
        EXPECT_EQ(right, flip ? red : yellow) << "flipped " << flip;
    }
}

TEST(SoftwareRasterizer, RepaintedAtlasPartsAreScaledAgain) {
    TextureAtlas atlas(4, 4);
    for (uint32_t& p : std::span(atlas.pixels(), 16)) p = 0xff00ff00u;
    Surface out;
    SoftwareRasterizer r;
    r.begin(out.s);
    const Quad q(0, 0, 8, 8, SDL_Color{255, 255, 255, 255});
    r.quad(q.bl, q.tl, q.br, &atlas);
    EXPECT_EQ(out.at(4, 4), 0x00ff00u);
    for (uint32_t& p : std::span(atlas.pixels(), 16)) p = 0xff0000ffu;
    // The texels were changed through the raw pointer, so the atlas has to be told before the next
    // draw; scaledSprites then counts a second scaling.
    atlas.markDirty({0, 0, 4, 4});
    r.quad(q.bl, q.tl, q.br, &atlas);
    EXPECT_EQ(out.at(4, 4), 0x0000ffu);
    EXPECT_EQ(r.stats().scaledSprites, 2);
}

TEST(SoftwareRasterizer, TheGameLookingSceneMatchesSdlsOwnDrawing) {
    test::GfxScene g([](Scene& sc, World&) { test::buildNeonScene(sc, {}); }, 540, 960);
    g.world.step();
    Offscreen direct(540, 960), viaSdl(540, 960);
    viaSdl.renderer().setSoftwareTarget(nullptr);
    direct.draw(g.world);
    viaSdl.draw(g.world);
    // Both counts are checked first: if the two renderers took the same path, the comparison below
    // would prove nothing.
    ASSERT_GT(direct.renderer().stats().directQuads, 200);
    EXPECT_EQ(viaSdl.renderer().stats().directQuads, 0);
    // The direct path filters premultiplied texels and rounds its blends its own way: a few levels apart at
    // most, never a sprite out of place.
    long total = 0, far = 0;
    // 518400 pixels times three channels at 255 at most is under 400 million, so total fits even a
    // 32-bit long.
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 540; ++x) {
            const uint32_t a = direct.pixel(x, y), b = viaSdl.pixel(x, y);
            for (int shift : {0, 8, 16}) {
                const int d = std::abs(channel(a, shift) - channel(b, shift));
                total += d;
                far += d > 24;
            }
        }
    const double pixels = 540.0 * 960.0 * 3;
    EXPECT_LT(static_cast<double>(total) / pixels, 1.5);
    EXPECT_LT(static_cast<double>(far) / pixels, 0.001);
}

}  // namespace
}  // namespace nv
