// The level's state at the edges of a level: a start's late unlock, and a
// level that could not be read.
#include <gtest/gtest.h>

#include "field/box_script.hpp"
#include "field/boxes_script.hpp"
#include "field/shoot_sc.hpp"
#include "game/game_controller.hpp"
#include "level_file_world.hpp"
#include "volley.hpp"

namespace nv {
namespace {

using test::seedOf;

GameController& game() { return *GameController::instance; }

TEST(LevelState, AStartsLateUnlockDoesNotReopenAWonLevel) {
    // Made with two frames of settling, the scene's own first start still has its unlock pending
    // when the test's level starts; the first unlock opens aiming, the second lands after the win.
    test::LevelFileWorld w;
    w.play({seedOf({{0, 4, 1, 1}}, 3)});
    EXPECT_EQ(game().levelState(), LevelState::Starting);
    ASSERT_TRUE(test::waitUntilAimable(*w.game.world));
    auto* brick = boxesScript::instance->boxes.front()->getComponent<boxScript>();
    brick->hitFunc();
    ASSERT_EQ(game().levelState(), LevelState::Won);
    w->step(60);
    EXPECT_EQ(game().levelState(), LevelState::Won);
    EXPECT_TRUE(game().isgameend()) << "no launch from under the win screen";
    EXPECT_FALSE(game().isgamerunning());
}

TEST(LevelState, AnUnreadableLevelIsNotStartedAndStaysSo) {
    test::LevelFileWorld w;
    w.play({"1,x,3"});
    EXPECT_EQ(game().levelState(), LevelState::NotStarted);
    w->step(60);
    EXPECT_EQ(game().levelState(), LevelState::NotStarted) << "the pending unlocks change nothing";
    EXPECT_TRUE(ShootSc::instance->canShoot) << "the launcher is ready; the level blocks it";
    EXPECT_TRUE(game().isgameend());
}

}  // namespace
}  // namespace nv
