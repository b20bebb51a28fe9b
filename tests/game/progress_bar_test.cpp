// The progress bar as it is drawn in the real game scene: its fill runs from the
// bar's left end as far as the share of bricks destroyed, and each star sits
// where the fill ends at its threshold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/rect_transform.hpp"
#include "field/box_script.hpp"
#include "field/boxes_script.hpp"
#include "game/game_controller.hpp"
#include "level_file_world.hpp"

namespace nv {
namespace {

using test::seedOf;
using test::SeedTile;

Rect drawn(Node* n) { return RectTransform::of(n)->worldRect(); }

TEST(ProgressBar, TheFillIsDrawnAsLongAsTheShareOfBricksDestroyed) {
    // 25 bricks of 1 in three rows: a brick is 4 %.
    std::vector<SeedTile> tiles;
    for (int i = 0; i < 25; ++i) tiles.push_back({i / 9, i % 9, 1, 1});
    const struct {
        int destroyed;
        int litStars;
    } cases[] = {{1, 1}, {13, 1}, {17, 2}, {25, 3}};
    for (const auto& [width, height] : {std::pair{1080, 1920}, std::pair{1440, 3120}}) {
        test::LevelFileWorld w({.width = width, .height = height, .settleFrames = 2});
        w.play({seedOf(tiles, 4)});
        w->step(40);
        GameController* gc = GameController::instance;
        Node* fill = gc->fill.get();
        Node* area = fill->parent();
        int destroyed = 0;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + ", " + std::to_string(c.destroyed) +
                         " of 25 destroyed");
            while (destroyed < c.destroyed) {
                boxesScript::instance->boxes.front()->getComponent<boxScript>()->hitFunc();
                ++destroyed;
            }
            w->step(30);  // the fill's 0.3 s tween
            const float share = static_cast<float>(c.destroyed) / 25.0f;
            const Rect f = drawn(fill), a = drawn(area);
            ASSERT_TRUE(fill->activeInHierarchy());
            EXPECT_NEAR(f.x, a.x, 0.5f) << "from the left end";
            EXPECT_NEAR(f.w, a.w * share, 0.5f);
            EXPECT_NEAR(f.h, a.h, 0.5f);
            for (size_t k = 0; k < 3; ++k) {
                const bool lit = static_cast<int>(k) < c.litStars;
                EXPECT_EQ(gc->acikstars[k]->activeSelf(), lit) << "star " << k + 1;
                // A lit star's centre lies within the fill, an unlit one's beyond its end.
                const Rect star = drawn(gc->kapalistars[k].get());
                const float centre = star.x + star.w * 0.5f;
                if (lit)
                    EXPECT_LE(centre, f.x + f.w + 0.5f) << "star " << k + 1;
                else
                    EXPECT_GT(centre, f.x + f.w) << "star " << k + 1;
            }
        }
    }
}

}  // namespace
}  // namespace nv
