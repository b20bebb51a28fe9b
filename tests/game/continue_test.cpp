/*
 * Loses a level by running the end-of-round step without launching a ball, then takes a continue
 * and checks the payment, the bricks left and the level's new state. One test presses the lose
 * menu's offers and clears the whole field; the other calls the purchase directly on a taller
 * field, where play goes on.
 */
#include <gtest/gtest.h>

#include "engine/core/node.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "field/boxes_script.hpp"
#include "game/game_controller.hpp"
#include "game/level_file_world.hpp"
#include "screens/win_lose_menu_script.hpp"
#include "sdk/local_ad_mediation.hpp"
#include "volley.hpp"

namespace nv {
namespace {

using test::seedOf;

GameController& game() { return *GameController::instance; }

// Two rows of strong bricks slid down until the level is lost.
void loseOnTwoRows(test::LevelFileWorld& w) {
    w.play({seedOf({{0, 2, 1, 99}, {0, 6, 1, 99}, {1, 4, 1, 99}}, 1)});
    // Each pass slides the field down and lets the slide finish. The bound of 4 stops a level that
    // is never lost from looping forever; the assert below then reports it.
    for (int volley = 0; volley < 4 && game().isgamerunning(); ++volley) {
        game().checkEveryRound();
        w->step(40);
    }
    ASSERT_EQ(game().levelState(), LevelState::Lost);
    w->step(90);
}

TEST(Continue, ClearsTheLastTwoRowsAndWinsTheLevelWhetherPaidWithCoinsOrAVideo) {
    for (const bool withVideo : {false, true}) {
        SCOPED_TRACE(withVideo ? "video" : "coins");
        test::LevelFileWorld w;
        // The coin continue takes 100 and leaves 30 of these; the video must leave all 130.
        w->prefs().setInt("coin", 130);
        loseOnTwoRows(w);
        Node* lose = WinLoseMenuScript::instance->loseMenu.get();
        Node* offer = lose->findInChildren(withVideo ? "clearForVideo" : "clearForCoins");
        test::press(*w.game.world, offer);
        // The video has to run its full length, at 60 frames a second; ten more frames give it a
        // margin to finish.
        if (withVideo) w->step(static_cast<int>(LocalAdMediation::kVideoSeconds * 60) + 10);
        EXPECT_EQ(w->prefs().getInt("coin"), withVideo ? 130 : 30);
        w->step(4 * 60);
        EXPECT_TRUE(boxesScript::instance->boxes.empty());
        EXPECT_FALSE(lose->activeSelf());
        EXPECT_EQ(game().levelState(), LevelState::Won);
        EXPECT_TRUE(WinLoseMenuScript::instance->winMenu->activeSelf());
    }
}

TEST(Continue, ABoughtContinueOnATallerFieldLetsThePlayerLaunchAgain) {
    test::LevelFileWorld w;
    w->prefs().setInt("coin", GameController::kContinuePrice);
    std::vector<test::SeedTile> tiles;
    for (int row = 0; row < 5; ++row) tiles.push_back({row, 4, 1, 99});
    w.play({seedOf(tiles, 1)});
    for (int volley = 0; volley < 4 && game().isgamerunning(); ++volley) {
        game().checkEveryRound();
        w->step(40);
    }
    ASSERT_EQ(game().levelState(), LevelState::Lost);
    const size_t before = boxesScript::instance->boxes.size();
    game().alttanucsilSatinAl();
    EXPECT_EQ(w->prefs().getInt("coin"), 0);
    w->step(4 * 60);
    // Five bricks, one to a row, become two, so the level goes back to aiming instead of being
    // won.
    EXPECT_EQ(boxesScript::instance->boxes.size(), before - 3);
    EXPECT_EQ(game().levelState(), LevelState::Aiming);
    EXPECT_FALSE(game().isgameend());
}

}  // namespace
}  // namespace nv
