// The pill buttons under the field drawn by the software renderer, as headless
// screenshots and machines without a graphics card draw them: no line runs
// through them where the pieces of their sliced picture meet, on any width.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/rect_transform.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/offscreen.hpp"
#include "game/game_controller.hpp"
#include "game_world.hpp"
#include "volley.hpp"

namespace nv {
namespace {

int brightness(uint32_t p) { return static_cast<int>(((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff)); }

// A pixel darker than both its neighbours along a scan: the background showing through a gap.
std::string firstSeam(const Offscreen& o, int x0, int y0, int dx, int dy, int count) {
    for (int i = 1; i + 1 < count; ++i) {
        const int x = x0 + i * dx, y = y0 + i * dy;
        const int here = brightness(o.pixel(x, y));
        const int before = brightness(o.pixel(x - dx, y - dy)), after = brightness(o.pixel(x + dx, y + dy));
        if (here + 24 < before && here + 24 < after) return "at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
    return "";
}

// Across the pill a fifth of the way down (over its caps' edges, above the caption), and down through
// the middle of its right cap (over the edge of its top and bottom halves).
void expectNoSeam(World& w, Node* pill) {
    ASSERT_TRUE(pill->activeInHierarchy()) << pill->name;
    Offscreen o(w.screen.width, w.screen.height);
    ASSERT_TRUE(o.ok());
    o.draw(w);
    const Rect r = RectTransform::of(pill)->worldRect();
    const int left = static_cast<int>(r.x + r.h * 0.5f), right = static_cast<int>(r.x + r.w - r.h * 0.5f);
    const int top = w.screen.height - 1 - static_cast<int>(r.y + r.h);
    EXPECT_EQ(firstSeam(o, left, top + static_cast<int>(r.h * 0.2f), 1, 0, right - left), "") << pill->name;
    const int capX = static_cast<int>(r.x + r.w - r.h * 0.25f);
    EXPECT_EQ(firstSeam(o, capX, top + static_cast<int>(r.h * 0.3f), 0, 1, static_cast<int>(r.h * 0.4f)), "")
        << pill->name;
}

class PillSeams : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(PillSeams, NoLineRunsThroughTheButtons) {
    auto g = test::makeGameWorld({.activeLevel = 3, .width = GetParam().first, .height = GetParam().second});
    GameController* gc = GameController::instance;
    expectNoSeam(*g, gc->getBallsWithAd.get());
    // RECALL shows while a volley flies.
    ASSERT_TRUE(test::waitUntilAimable(*g));
    const Vec2 at = g->mainCamera->worldToScreenPoint(gc->mainBall->position() + Vec3{0, 40, 0}).xy();
    g->input.pushTouch(0, at, TouchPhase::Began);
    g->step();
    g->input.pushTouch(0, at, TouchPhase::Ended);
    g->step(4);
    expectNoSeam(*g, gc->downButton->node());
}

INSTANTIATE_TEST_SUITE_P(Game, PillSeams,
                         ::testing::Values(std::pair{1440, 3120}, std::pair{720, 1280}, std::pair{1080, 2340},
                                           std::pair{1536, 2048}, std::pair{1920, 1080}, std::pair{1080, 1920}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace nv
