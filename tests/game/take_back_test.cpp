/*
 * Plays whole fields to check taking back a volley: geriAl undoes the volley in flight and is paid
 * with one piece of the rewind stock or, with none left, 75 coins. The first test follows one
 * volley from launch through take-back and a refused second try until the field settles. The
 * second builds a fresh world for each mix of stock and coins. Both reach the game, field and
 * launcher through shared instances, so playWith has to set up the field first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/gfx/text.hpp"
#include "power_up_world.hpp"
#include "screens/in_game_script.hpp"

namespace nv {
namespace {

using test::field;
using test::game;
using test::PowerUpWorld;
using test::tileAt;

TEST(TakeBack, MidLaunchStopsTheLaunchRestoresTheBricksKeepsTheFieldAndChargesOnce) {
    PowerUpWorld w;
    // One brick right above the launcher breaks with the first ball; the one above it takes the rest.
    w.playWith({{0, 4, 1, 1}, {2, 4, 1, 30}, {3, 0, 1, 5}, {3, 8, 1, 5}}, 30, 500);
    ShootSc& launcher = *ShootSc::instance;
    Node* low = tileAt(0, 4);
    Node* high = tileAt(2, 4);
    const size_t bricks = field().boxes.size();
    std::vector<float> cells;
    for (const NodeRef& b : field().boxes) cells.push_back(boxesScript::cellHeight(b));
    const float launchX = launcher.node()->position().x;

    ASSERT_TRUE(test::launch(*w.game.world));
    // Steps on until the low brick is gone and at least six balls are out, for at most 120 steps,
    // so that the high brick has been hit while balls are still waiting.
    for (int i = 0; i < 120 && (low->activeSelf() || launcher.launchedBall < 6); ++i) w->step();
    ASSERT_FALSE(low->activeSelf()) << "the first ball broke the low brick";
    ASSERT_LT(high->getComponent<boxScript>()->health, 30);
    ASSERT_GT(game().currentRoundPoint, 0);
    const int launched = launcher.launchedBall;
    ASSERT_LT(launched, 30) << "taken back in the middle of the launch";

    ASSERT_EQ(game().geriAl(), PowerUpRefusal::None);
    // 500 coins less the price of 75.
    EXPECT_EQ(w.coins(), 425);
    EXPECT_TRUE(InGameScript::instance->rewindGO->activeSelf()) << "the rewind badge plays";
    EXPECT_TRUE(low->activeSelf()) << "the broken brick is back at once";
    EXPECT_EQ(low->getComponent<boxScript>()->health, 1);
    EXPECT_EQ(high->getComponent<boxScript>()->health, 30);
    EXPECT_EQ(game().pointTextUI->text(), "0");
    w->step(31);
    EXPECT_EQ(game().geriAl(), PowerUpRefusal::NotNow) << "one volley is taken back once";
    EXPECT_EQ(w.coins(), 425);
    // The 31 steps since the take-back would have let more balls out had the launch gone on.
    EXPECT_EQ(launcher.launchedBall, launched) << "no ball left after the take-back";

    ASSERT_TRUE(test::settle(*w.game.world));
    EXPECT_EQ(field().boxes.size(), bricks);
    // A set drops repeats, so a brick put back into the list twice would make it smaller than the
    // list.
    std::set<Node*> unique;
    for (const NodeRef& b : field().boxes) unique.insert(b.get());
    EXPECT_EQ(unique.size(), bricks) << "a restored brick is listed once";
    std::vector<float> after;
    for (const NodeRef& b : field().boxes) after.push_back(boxesScript::cellHeight(b));
    // Both lists are sorted because the order of the bricks in the field may change; only the
    // heights matter.
    std::sort(cells.begin(), cells.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, cells) << "the field did not slide";
    EXPECT_EQ(low->getComponent<boxScript>()->health, 1);
    EXPECT_EQ(high->getComponent<boxScript>()->health, 30);
    EXPECT_EQ(game().totalPoint, 0) << "the taken-back volley's points are not banked";
    EXPECT_NEAR(launcher.node()->position().x, launchX, 1e-3f) << "the next volley leaves from the same point";
    EXPECT_EQ(w.coins(), 425);
}

TEST(TakeBack, OnlyAVolleyInFlightIsTakenBackPaidFromTheStockFirst) {
    const struct {
        const char* what;
        bool inFlight;
        int stock, coins;
        PowerUpRefusal answer;
        int stockAfter, coinsAfter;
    } cases[] = {
        {"between volleys there is nothing to take back", false, 1, 500, PowerUpRefusal::NotNow, 1, 500},
        {"no stock and 74 coins", true, 0, 74, PowerUpRefusal::TooFewCoins, 0, 74},
        {"no stock and 75 coins", true, 0, 75, PowerUpRefusal::None, 0, 0},
        {"stock and no coins", true, 3, 0, PowerUpRefusal::None, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PowerUpWorld w;
        w.store().setInt(key::rewindStock, c.stock);
        w.playWith({{6, 4, 1, 40}}, 10, c.coins);
        if (c.inFlight) {
            ASSERT_TRUE(test::launch(*w.game.world));
        }
        w->step();
        PowerUpButton& button = test::takeBackButton();
        // The button is read before geriAl is called, since a successful take-back changes the
        // answer to NotNow.
        EXPECT_EQ(button.refusal(), c.answer);
        EXPECT_EQ(button.looksDisabled(), c.answer != PowerUpRefusal::None);
        EXPECT_EQ(game().geriAl(), c.answer);
        EXPECT_EQ(w.store().getInt(key::rewindStock), c.stockAfter);
        EXPECT_EQ(w.coins(), c.coinsAfter);
        // One more step lets the button show the new stock. At zero the text still reads x0, but
        // its label is hidden.
        w->step();
        EXPECT_EQ(button.countText()->text(), "x" + std::to_string(c.stockAfter));
        EXPECT_EQ(button.countLabel()->activeSelf(), c.stockAfter > 0);
    }
}

}  // namespace
}  // namespace nv
