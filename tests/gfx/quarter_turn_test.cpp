#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/camera.hpp"
#include "engine/gfx/offscreen.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/gfx/sprites.hpp"
#include "gfx_test_scene.hpp"

namespace nv {
namespace {

constexpr int kSize = 64;

// The brightness of an offscreen picture of the "arrow" sprite turned by `degrees`.
std::vector<int> arrowAt(float degrees, bool flipX) {
    test::GfxScene g(
        [degrees, flipX](Scene& scene, World&) {
            scene.createNode("cam")->addComponent<Camera>(1.0f);
            Node* arrow = scene.createNode("arrow");
            auto* s = arrow->addComponent<SpriteRenderer>(Sprites::named("arrow"));
            s->size = {1.6f, 1.6f};
            s->flipX = flipX;
            arrow->setLocalRotation(degrees);
        },
        kSize, kSize);
    Offscreen shot(kSize, kSize);
    shot.draw(g.world);
    std::vector<int> out;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) out.push_back(static_cast<int>((shot.pixel(x, y) >> 8) & 0xff));
    return out;
}

struct TurnCase {
    float degrees;
    bool flipX;
};

class QuarterTurn : public ::testing::TestWithParam<TurnCase> {};

// A picture turned a quarter must look like the upright picture turned, not mirrored.
TEST_P(QuarterTurn, DrawsThePictureTurned) {
    const TurnCase c = GetParam();
    const std::vector<int> upright = arrowAt(0, c.flipX);
    const std::vector<int> turned = arrowAt(c.degrees, c.flipX);
    const bool counterClockwise = std::fmod(c.degrees + 360.0f, 360.0f) == 90.0f;
    long diff = 0, ink = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Counter-clockwise by 90 on screen (y down): the upright pixel (x, y) lands on (y, size-1-x).
            const int sx = counterClockwise ? kSize - 1 - y : y;
            const int sy = counterClockwise ? x : kSize - 1 - x;
            const int a = upright[static_cast<size_t>(sy * kSize + sx)];
            const int b = turned[static_cast<size_t>(y * kSize + x)];
            diff += std::abs(a - b);
            ink += a;
        }
    ASSERT_GT(ink, 0);
    EXPECT_LT(static_cast<double>(diff) / static_cast<double>(ink), 0.15) << c.degrees << " degrees";
}

INSTANTIATE_TEST_SUITE_P(Turns, QuarterTurn,
                         ::testing::Values(TurnCase{90, false}, TurnCase{-90, false}, TurnCase{90, true},
                                           TurnCase{270, false}));

}  // namespace
}  // namespace nv
