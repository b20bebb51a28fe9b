// Where the drawn field ends against where the rows are, in the real game scene:
// no hidden cell inside the field, and no live brick at or under the floor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/box_collider_2d.hpp"
#include "engine/core/circle_collider_2d.hpp"
#include "field/aiming.hpp"
#include "field/boxes_script.hpp"
#include "field/shoot_sc.hpp"
#include "game/game_controller.hpp"
#include "level_file_world.hpp"

namespace nv {
namespace {

using test::seedOf;
using test::SeedTile;
using test::tileAt;

struct Span {
    float bottom, top;
};

// The brick's or tile's collider, drawn the same size, in world units.
Span spanOf(Node* n) {
    const float y = n->position().y;
    float half = 0;
    if (auto* box = n->getComponent<BoxCollider2D>()) half = box->size().y * 0.5f * n->lossyScale().y;
    return {y - half, y + half};
}

float topLine() { return Aiming::instance->ustCizgi->position().y; }
float floorLine() { return Aiming::instance->altCizgi->position().y; }

// Sliding down as the round does after a volley, and letting the half-second slide end.
void settleRound(test::LevelFileWorld& w) {
    GameController::instance->checkEveryRound();
    w->step(45);
}

TEST(FieldEdges, EveryCellInsideTheFieldIsShownAndEveryHiddenOneIsAboveIt) {
    // Nine full rows from row 5 up, on every screen shape the fitting treats differently.
    std::vector<SeedTile> tiles;
    for (int row = 5; row < 14; ++row)
        for (int column = 0; column < 9; ++column)
            tiles.push_back(column == 4 && row % 3 == 0 ? SeedTile{row, column, 9, 0} : SeedTile{row, column, 1, 900});
    for (const auto& [width, height] : {std::pair{1080, 1920}, std::pair{1440, 3120}, std::pair{1536, 2048}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        test::LevelFileWorld w({.width = width, .height = height, .settleFrames = 2});
        w.play({seedOf(tiles, 4)});
        w->step(40);
        for (int round = 0; round < 7; ++round) {
            SCOPED_TRACE("after " + std::to_string(round) + " slides");
            const float top = topLine();
            int shown = 0, hidden = 0;
            std::string wrong;  // the first cell on the wrong side, so a fault reads as one line per round
            auto check = [&](const std::vector<NodeRef>& list) {
                for (const NodeRef& r : list) {
                    Node* n = r.get();
                    if (!n) continue;
                    const Span s = spanOf(n);
                    const float cell = n->parent()->localPosition().y;
                    if (n->activeSelf()) {
                        ++shown;
                        if ((s.top > top + 1e-3f || s.bottom <= floorLine()) && wrong.empty())
                            wrong = "a shown cell at " + std::to_string(cell) + " reaches out of the field";
                    } else {
                        ++hidden;
                        if (s.bottom < top - 1e-3f && wrong.empty())
                            wrong = "a hidden cell at " + std::to_string(cell) + " sits inside the field";
                    }
                }
            };
            check(boxesScript::instance->boxes);
            check(boxesScript::instance->others);
            EXPECT_EQ(wrong, "");
            EXPECT_GT(shown, 0);
            EXPECT_GT(hidden, 0);
            settleRound(w);
        }
    }
}

TEST(FieldEdges, ABrickInItsLastVolleyStandsClearAboveTheFloorAndTheLaunchLine) {
    test::LevelFileWorld w;
    w.play({seedOf({{0, 3, 1, 900}, {0, 6, 1, 900}, {4, 2, 1, 900}}, 4)});
    w->step(40);
    GameController* gc = GameController::instance;
    Node* lowest = tileAt(0, 3);
    ASSERT_NE(lowest, nullptr);
    settleRound(w);
    settleRound(w);
    ASSERT_FALSE(gc->isgameend()) << "two slides never lose";
    ASSERT_NEAR(lowest->parent()->localPosition().y, boxesScript::kLevelBottom - 2 * boxesScript::kSlideStep, 1e-4f);
    w->step(70);  // the danger warning looks once a second
    EXPECT_TRUE(gc->warning->activeSelf()) << "one volley before the loss, as always";

    // A ball fits under the brick, and the launch point is below it.
    Node* main = ShootSc::instance->node();
    Node* ball = ShootSc::instance->ballList.front().get();
    const float ballDiameter = 2 * ball->getComponent<CircleCollider2D>()->radius() * ball->lossyScale().y;
    const Span brick = spanOf(lowest);
    EXPECT_GT(brick.bottom - floorLine(), ballDiameter);
    EXPECT_LT(main->position().y + ballDiameter / 2, brick.bottom);

    settleRound(w);
    EXPECT_EQ(gc->levelState(), LevelState::Lost) << "lost at the end of its third volley, as always";
}

}  // namespace
}  // namespace nv
