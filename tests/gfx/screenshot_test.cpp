/*
 * Renders whole scenes without a window and checks the pictures and the cost of drawing them. A
 * test builds its scene, steps the world, then either saves a screenshot or draws into an
 * offscreen target whose pixels and statistics it reads. Positions are found by projecting a node
 * through the main camera and turning the upward screen y into a downward image row. Pictures go
 * to a folder under the system's temporary directory, where they remain for a look by eye.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/camera.hpp"
#include "engine/gfx/offscreen.hpp"
#include "engine/gfx/renderer.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/gfx/sprites.hpp"
#include "engine/gfx/text.hpp"
#include "gfx_test_scene.hpp"
#include "neon_test_scene.hpp"

namespace nv {
namespace {

// Creating a folder that already exists is no error, so each call can do it. Only the shared
// folder is made, not folders named inside `name`.
std::string outputPath(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / "nv_gfx_tests";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// Sums the differences of the three low bytes and ignores alpha, giving 0 to 765. The ball's
// 0xff3fb4 against 0x0b1030 gives 244 + 47 + 132 = 423, well over the 200 asked for below.
int channelDistance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        d += std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff));
    return d;
}

struct SizeCase {
    int width, height;
};

class HeadlessScreenshot : public ::testing::TestWithParam<SizeCase> {};

TEST_P(HeadlessScreenshot, IsWrittenAtTheRequestedSizeAndShowsTheSprite) {
    const SizeCase c = GetParam();
    Node* ball = nullptr;
    test::GfxScene s(
        [&](Scene& sc, World&) {
            Node* cam = sc.createNode("Camera");
            cam->setLocalPosition({0, 0, -10});
            cam->addComponent<Camera>(10.0f);
            ball = sc.createNode("Ball");
            ball->setLocalPosition({3, 4});
            ball->setLocalScale({2, 2, 1});
            ball->addComponent<SpriteRenderer>(Sprites::named("disc"), Color::hex(0xff3fb4));
        },
        c.width, c.height);
    s.world.step();
    const std::string path =
        outputPath("small_scene_" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".png");
    // A picture left by an earlier run must not pass for the one written now.
    std::remove(path.c_str());
    ASSERT_TRUE(saveScreenshot(s.world, path, c.width, c.height));

    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loader picks the pixel format from the file; converting gives one 32-bit value per pixel
    // with red, green and blue at known shifts.
    SDL_Surface* img = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->w, c.width);
    EXPECT_EQ(img->h, c.height);
    auto px = [img](int x, int y) {
        // The pitch is in bytes and may include padding, so the row is found in bytes before the
        // cast and only x counts in pixels.
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(img->pixels) + y * img->pitch)[x];
    };
    // The ball's centre, projected by the camera (screen y up, image y down), is pink; a corner is background.
    auto* cam = s.world.mainCamera;
    const Vec3 p = cam->worldToScreenPoint(ball->position());
    // The last row is height - 1: in a picture 480 high, screen y 336 is read from row 143.
    const uint32_t centre = px(static_cast<int>(p.x), c.height - 1 - static_cast<int>(p.y));
    const uint32_t corner = px(2, 2);
    EXPECT_GT(channelDistance(centre, corner), 200) << std::hex << centre << " vs " << corner;
    EXPECT_GT((centre >> 16) & 0xff, 200u);            // red of the pink
    EXPECT_LT(channelDistance(corner, 0x0b1030), 40);  // the top of the night-blue background
    SDL_FreeSurface(img);
}

INSTANTIATE_TEST_SUITE_P(Sizes, HeadlessScreenshot,
                         ::testing::Values(SizeCase{270, 480}, SizeCase{1080, 1920}, SizeCase{600, 800}));

TEST(HeadlessScreenshot, AFailedWriteIsReportedAndLeavesNoPartFile) {
    test::GfxScene s([](Scene&, World&) {}, 64, 64);
    s.world.step();
    // outputPath() does not create the inner folder, so the file cannot be opened.
    const std::string missingFolder = outputPath("no such folder") + "/shot.png";
    EXPECT_FALSE(saveScreenshot(s.world, missingFolder, 64, 64));
    // On Linux this device can be opened but every write fails as if the disk were full, which
    // tests a failure after opening. Systems without it skip the check.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_FALSE(saveScreenshot(s.world, "/dev/full", 64, 64));
    }
    // Rows too wide for SDL to address: refused before any allocation, in every build.
    EXPECT_FALSE(saveScreenshot(s.world, outputPath("too_large.png"), 1 << 30, 1))
        << "a picture that cannot be made is not written";
    // At four bytes a pixel, a row of 1 << 30 pixels takes 2^32 bytes, more than an int pitch can
    // hold.
    EXPECT_FALSE(std::filesystem::exists(outputPath("too_large.png")));
}

TEST(Renderer, NeonSceneIsAHandfulOfDrawCalls) {
    test::NeonScene parts;
    test::GfxScene s([&](Scene& sc, World&) {
        test::NeonSceneOptions o;
        o.rows = 9;
        o.balls = 200;
        parts = test::buildNeonScene(sc, o);
    });
    s.world.step();
    Offscreen off(540, 960);
    ASSERT_TRUE(off.ok());
    off.draw(s.world);
    const RenderStats& st = off.renderer().stats();
    // Sprites and glyphs share one atlas; only plain-colour runs (background, frame lines, panels) break it.
    EXPECT_LE(st.drawCalls, 10);
    // Proves that the low number of draw calls is not due to missing content: beyond the 200 balls
    // there must be more than four quads per brick, so 50 bricks would need over 400 quads.
    EXPECT_GT(st.quads, 200 + static_cast<int>(parts.bricks.size()) * 4);
    EXPECT_EQ(st.canvases, 1);
    EXPECT_TRUE(off.savePng(outputPath("neon_scene_540x960.png")));
}

TEST(Renderer, LooksOfTheNeonScene) {
    test::NeonScene parts;
    test::GfxScene s([&](Scene& sc, World&) { parts = test::buildNeonScene(sc, {}); });
    s.world.step();
    Offscreen off(1080, 1920);
    ASSERT_TRUE(off.ok());
    off.draw(s.world);
    // A brick's outline is drawn in its band colour: somewhere along its left edge the pixels are bright.
    Node* brick = parts.bricks.front();
    const Vec3 centre = s.world.mainCamera->worldToScreenPoint(brick->position());
    // The factors multiply to 4.816 world units, half the brick's width, which pixelsPerUnit()
    // turns into pixels.
    const float halfPx = 0.5f * 0.56f * 0.86f * 20 * s.world.mainCamera->pixelsPerUnit();
    int brightest = 0;
    // The outline is thin and its place is rounded to whole pixels, so nine columns around the
    // computed edge are searched and the brightest one counts. The sum of the channels can reach
    // 765.
    for (int dx = -4; dx <= 4; ++dx) {
        const uint32_t p = off.pixel(static_cast<int>(centre.x - halfPx) + dx, 1920 - static_cast<int>(centre.y));
        brightest = std::max(brightest, static_cast<int>(((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff)));
    }
    EXPECT_GT(brightest, 300);
    EXPECT_TRUE(off.savePng(outputPath("neon_scene_1080x1920.png")));
}

TEST(Renderer, TextAndSpritesShareTheAtlas) {
    test::GfxScene s([&](Scene& sc, World&) {
        Node* cam = sc.createNode("Camera");
        cam->addComponent<Camera>(10.0f);
        for (int i = 0; i < 150; ++i) {
            Node* n = sc.createNode("Label");
            // Integer division lays the labels out in 15 rows of 10: i = 149 lands at x = 9 - 5 =
            // 4 and y = 14 - 7 = 7.
            n->setLocalPosition({static_cast<float>(i % 10) - 5, static_cast<float>(i / 10) - 7});
            n->setLocalScale({0.01f, 0.01f, 1});
            n->addComponent<Text>(std::to_string(i + 1), 40.0f);
            // Labels and dots are created in turn, so a separate texture for glyphs could force a
            // switch at each of them. The dots all stay at the origin, as only their number
            // matters.
            sc.createNode("Dot")->addComponent<SpriteRenderer>(Sprites::named("dot"));
        }
    });
    s.world.step();
    Offscreen off(540, 960);
    off.draw(s.world);
    // The plain background, then one batch for 150 labels and 150 sprites.
    EXPECT_EQ(off.renderer().stats().drawCalls, 2);
}

}  // namespace
}  // namespace nv
