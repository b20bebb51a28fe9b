/*
 * Opens the game scene on active level 0 and checks its starting state: the unlimited mode is off,
 * there are bricks and balls, and the game has not ended.
 */
#include <gtest/gtest.h>

#include "field/boxes_script.hpp"
#include "field/shoot_sc.hpp"
#include "game/game_controller.hpp"
#include "game_world.hpp"

namespace nv {
namespace {

TEST(GameScene, LevelZeroStartsWithItsSeedAndBalls) {
    auto g = test::makeGameWorld({.activeLevel = 0});
    ASSERT_NE(GameController::instance, nullptr);
    ASSERT_NE(boxesScript::instance, nullptr);
    EXPECT_FALSE(GameController::instance->unlimitedMode);
    EXPECT_GT(boxesScript::instance->boxes.size(), 0u);
    // The total is compared with the brick list itself, so the level's seed can change freely.
    EXPECT_EQ(GameController::instance->totalBoxCount, static_cast<int>(boxesScript::instance->boxes.size()));
    ASSERT_NE(ShootSc::instance, nullptr);
    EXPECT_GT(ShootSc::instance->ballshootCount, 0);
    EXPECT_FALSE(GameController::instance->isgameend());
}

}  // namespace
}  // namespace nv
