/*
 * Drives the power-ups through GameController in the real game scene and checks what each costs,
 * when it is refused and what it leaves behind on the field, the launcher and the store. A typical
 * test builds a PowerUpWorld, seeds bricks and coins with playWith, calls a power-up and steps
 * frames until its effect has played. One lock is shared by the power-ups, so a test that needs a
 * second use to get past it first steps about 31 frames. The helpers reach the game through static
 * instances, so a world must be alive when they are called. Where the next volley matters, launch
 * leaves the balls in flight and settle runs them out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/gfx/text.hpp"
#include "field/light_script.hpp"
#include "game/playtest_seed.hpp"
#include "log_capture.hpp"
#include "power_up_world.hpp"

namespace nv {
namespace {

using test::bar;
using test::bricks;
using test::field;
using test::game;
using test::PowerUpWorld;
using test::SeedTile;
using test::tileAt;

// A value outside the cases falls through to NotNow, so a kind added without a case here fails the
// expectations instead of passing silently. The 10 for moreBalls matches the amount the first test
// gives to check.
PowerUpRefusal useKind(PowerUp kind) {
    switch (kind) {
        case PowerUp::alttanSil:
            return game().alttanSil();
        case PowerUp::patlayanTop:
            return game().patlayantop();
        case PowerUp::sekenTop:
            return game().sekentop();
        case PowerUp::moreBalls:
            return game().moreBalls(10);
        case PowerUp::geriAl:
            return game().geriAl();
    }
    return PowerUpRefusal::NotNow;
}

// The static map is built once and outlives the call, which is what makes returning a reference
// valid. at throws for a kind without an entry, where operator[] would quietly hand back an empty
// key.
const std::string& stockKey(PowerUp kind) {
    static const std::map<PowerUp, std::string> keys = {{PowerUp::alttanSil, key::alttanSilStock},
                                                        {PowerUp::patlayanTop, key::patlayanTopStock},
                                                        {PowerUp::sekenTop, key::sekenTopStock},
                                                        {PowerUp::moreBalls, key::moreBallsStock},
                                                        {PowerUp::geriAl, key::rewindStock}};
    return keys.at(kind);
}

// Empty references are skipped, but a live entry in the list must carry a boxScript, because the
// component is dereferenced unchecked.
int countExploding() {
    return static_cast<int>(std::count_if(field().boxes.begin(), field().boxes.end(), [](const NodeRef& r) {
        return r && r->getComponent<boxScript>()->isExplosive;
    }));
}

// Searches for the name with its quotes, so "AlttanSil" is not found inside a longer name such as
// "AlttanSilExtra". The search resumes one character after each match, which keeps the loop moving
// forward until find returns npos.
int analyticsCount(PowerUpWorld& w, const std::string& event) {
    const std::string log = w.game.data->read("analytics.jsonl");
    int n = 0;
    for (size_t at = log.find("\"" + event + "\""); at != std::string::npos; at = log.find("\"" + event + "\"", at + 1))
        ++n;
    return n;
}

// The rows straddle each price: 99 and 100 coins for alttanSil, 74 and 75 for patlayanTop, 149 and
// 150 for moreBalls. With stock 2 and 75 coins, sekenTop takes one from the stock and leaves the
// coins at 75; with no stock and 80 coins it leaves 80 - 75 = 5.
TEST(PowerUps, EachIsPaidFromTheStockFirstAndTheCoinsSecond) {
    const struct {
        PowerUp kind;
        int stock, coins;
        PowerUpRefusal answer;
        int stockAfter, coinsAfter;
    } cases[] = {
        {PowerUp::alttanSil, 1, 500, PowerUpRefusal::None, 0, 500},
        {PowerUp::alttanSil, 0, 99, PowerUpRefusal::TooFewCoins, 0, 99},
        {PowerUp::alttanSil, 0, 100, PowerUpRefusal::None, 0, 0},
        {PowerUp::patlayanTop, 1, 0, PowerUpRefusal::None, 0, 0},
        {PowerUp::patlayanTop, 0, 74, PowerUpRefusal::TooFewCoins, 0, 74},
        {PowerUp::patlayanTop, 0, 75, PowerUpRefusal::None, 0, 0},
        {PowerUp::sekenTop, 2, 75, PowerUpRefusal::None, 1, 75},
        {PowerUp::sekenTop, 0, 80, PowerUpRefusal::None, 0, 5},
        {PowerUp::moreBalls, 0, 149, PowerUpRefusal::TooFewCoins, 0, 149},
        {PowerUp::moreBalls, 0, 150, PowerUpRefusal::None, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + " with stock " + std::to_string(c.stock) + " and " +
                     std::to_string(c.coins) + " coins");
        // A new world per row keeps the lock, stock and coins of one case out of the next.
        PowerUpWorld w;
        w.store().setInt(stockKey(c.kind), c.stock);
        w.playWith(bricks(18, 3), 3, c.coins);
        // check has to come before the use and must neither pay nor lock. With no stock and
        // exactly 100 coins, a check that charged would leave 0 and the real use would answer
        // TooFewCoins.
        EXPECT_EQ(game().powerUps().check(c.kind, 10), c.answer) << "the button is told the same";
        EXPECT_EQ(useKind(c.kind), c.answer);
        // At once, not at the end of the frame: the store and the coin counter already say so.
        EXPECT_EQ(w.store().getInt(stockKey(c.kind)), c.stockAfter);
        EXPECT_EQ(w.coins(), c.coinsAfter);
        EXPECT_EQ(game().coinText->text(), std::to_string(c.coinsAfter));
    }
}

// The first use takes 500 to 425. After 28 steps the lock still holds, after 31 it is open, and
// the second paid use gives 350.
TEST(PowerUps, ASecondUseWithinHalfASecondIsRefusedAtNoCost) {
    PowerUpWorld w;
    w.playWith(bricks(18, 3), 3, 500);
    ASSERT_EQ(game().patlayantop(), PowerUpRefusal::None);
    EXPECT_EQ(w.coins(), 425);
    EXPECT_EQ(game().patlayantop(), PowerUpRefusal::Locked);
    EXPECT_EQ(game().sekentop(), PowerUpRefusal::Locked) << "one lock holds them all";
    w->step(28);
    EXPECT_EQ(game().patlayantop(), PowerUpRefusal::Locked);
    EXPECT_EQ(w.coins(), 425);
    // This key records that the bouncing ball is armed and is separate from its stock, so 0 shows
    // that the refused call armed nothing.
    EXPECT_EQ(w.store().getInt(key::sekentop), 0);
    w->step(3);
    EXPECT_EQ(game().patlayantop(), PowerUpRefusal::None) << "0.5 s of real time later";
    EXPECT_EQ(w.coins(), 350);
}

TEST(PowerUps, ALevelResetOpensALockCutShort) {
    PowerUpWorld w;
    w.playWith(bricks(18, 3), 3, 500);
    ASSERT_EQ(game().sekentop(), PowerUpRefusal::None);
    // No frame is stepped between the purchase and the reset, so the lock still has its whole time
    // to run when the level goes.
    game().restartLevel();
    test::waitUntilAimable(*w.game.world);
    EXPECT_EQ(game().patlayantop(), PowerUpRefusal::None);
    EXPECT_FALSE(bar().isSekenTopAktif) << "what was armed for the old level is gone";
}

TEST(PowerUps, AreFreeInAPlayTestOfTheDesignersGridAndLeaveThePlayersStoreAlone) {
    // A failed ASSERT returns from the test at once, so the seed is cleared by a destructor;
    // otherwise it would stay set for later tests. The guard is declared before the world, so the
    // seed is in place when the scene starts and outlasts it.
    struct Playtest {
        Playtest() { PlaytestSeed::set(test::seedOf(bricks(18, 3), 3)); }
        ~Playtest() { PlaytestSeed::clear(); }
    } playtest;
    auto g = test::makeGameWorld({.activeLevel = 1});
    World& w = *g.world;
    ASSERT_TRUE(test::waitUntilAimable(w));
    // Eighteen bricks show that the seeded grid is being played.
    ASSERT_EQ(field().boxes.size(), 18u);
    const int coins = w.prefs().getInt(key::coin);
    EXPECT_EQ(game().alttanSil(), PowerUpRefusal::None);
    EXPECT_EQ(game().patlayantop(), PowerUpRefusal::Locked) << "the lock still holds";
    w.step(31);
    EXPECT_EQ(game().patlayantop(), PowerUpRefusal::None);
    EXPECT_EQ(w.prefs().getInt(key::coin), coins);
    // Asks whether the key exists instead of reading it, since even a stock written as 0 would be
    // a change to the player's store.
    EXPECT_FALSE(w.prefs().hasKey(key::alttanSilStock));
    EXPECT_FALSE(w.prefs().hasKey(key::patlayanTopStock));
    EXPECT_EQ(g.data->read("analytics.jsonl").find("AlttanSil"), std::string::npos);
}

// The caller must have set exactly 500 coins and opened aiming. The 90 steps give a late charge or
// a delayed clearing time to show up.
void expectNothingCleared(World& w) {
    const size_t before = field().boxes.size();
    EXPECT_EQ(game().alttanSil(), PowerUpRefusal::NothingToClear);
    w.step(90);
    EXPECT_EQ(w.prefs().getInt(key::coin), 500);
    EXPECT_EQ(field().boxes.size(), before);
}

TEST(ClearRow, IsRefusedAtNoCostWhenTheFieldIsEmpty) {
    auto g = test::makeGameWorld({.activeLevel = -1});
    g->prefs().setInt(key::coin, 500);
    ASSERT_TRUE(test::waitUntilAimable(*g));
    // Walks a copy because clearing the bricks changes field().boxes, and removing from a vector
    // during a range loop over it would invalidate the iterators.
    const std::vector<NodeRef> all = field().boxes;
    for (const NodeRef& b : all) game().destroyAllBoxes(b.get());
    g->step();
    ASSERT_TRUE(field().boxes.empty());
    expectNothingCleared(*g);
    EXPECT_EQ(g.data->read("analytics.jsonl").find("AlttanSil"), std::string::npos);
}

// Row 16 lies above the top line, so here the list of bricks is not empty and the refusal must
// come from looking at where they are.
TEST(ClearRow, IsRefusedAtNoCostWhenEveryBrickIsAboveTheTopLine) {
    PowerUpWorld w;
    w.playWith({{16, 3, 1, 4}, {16, 5, 1, 4}}, 3, 500);
    expectNothingCleared(*w.game.world);
    EXPECT_EQ(analyticsCount(w, "AlttanSil"), 0);
}

// Two rows of nine bricks with health 5: the row breaks whatever health is left. The score is 10 +
// 20 + ... + 90 = 450, because each brick of a round is worth ten more than the one before.
TEST(ClearRow, BreaksTheBottomRowScoresItAndTheNextTakeBackLeavesItBroken) {
    PowerUpWorld w;
    std::vector<SeedTile> tiles = bricks(18, 5);
    w.playWith(tiles, 3, 500);
    ASSERT_EQ(game().alttanSil(), PowerUpRefusal::None);
    EXPECT_EQ(analyticsCount(w, "AlttanSil"), 1);
    w->step(20);
    EXPECT_EQ(field().boxes.size(), 9u);
    for (int column = 0; column < 9; ++column) {
        EXPECT_FALSE(tileAt(0, column)->activeSelf()) << "bottom row, column " << column;
        EXPECT_EQ(tileAt(1, column)->getComponent<boxScript>()->health, 5) << "second row, column " << column;
    }
    EXPECT_EQ(game().currentRoundPoint, 450) << "ten to ninety points, as when a volley breaks them";
    w->step(60);
    // A take-back restores bricks from this list, so it has to be empty before the next volley
    // starts, or geriAl would bring the cleared row back too.
    EXPECT_TRUE(field().destroyedBoxes.empty());

    ASSERT_TRUE(test::launch(*w.game.world));
    ASSERT_EQ(game().geriAl(), PowerUpRefusal::None);
    ASSERT_TRUE(test::settle(*w.game.world));
    EXPECT_EQ(field().boxes.size(), 9u) << "the take-back undoes the volley, not the clear before it";
}

TEST(ClearRow, BetweenEndlessVolleysAnEmptiedFieldBringsTheNextRowOneSecondLater) {
    auto g = test::makeGameWorld({.activeLevel = -1});
    World& w = *g.world;
    w.prefs().setInt(key::coin, 500);
    ASSERT_TRUE(test::waitUntilAimable(w));
    ASSERT_FALSE(field().boxes.empty());
    const float row = boxesScript::cellHeight(field().boxes.front());
    // The test needs all the starting bricks at one height: a second row would survive the
    // clearing and the field would not be empty.
    for (const NodeRef& b : field().boxes) ASSERT_FLOAT_EQ(boxesScript::cellHeight(b), row) << "one row to clear";
    ASSERT_EQ(game().currentLine, 1);
    ASSERT_EQ(game().alttanSil(), PowerUpRefusal::None);
    // At 50 steps the field is empty but the line has not moved; the next row arrives within the
    // following 15.
    w.step(50);
    EXPECT_TRUE(field().boxes.empty());
    EXPECT_EQ(game().currentLine, 1);
    w.step(15);
    EXPECT_EQ(game().currentLine, 2) << "the line advances as after a volley";
    EXPECT_FALSE(field().boxes.empty()) << "a new row";
    EXPECT_EQ(game().currentLineText->text(), "2");
    EXPECT_GE(w.prefs().getInt(key::maxLineCount), 2);
}

// Conversion replaces the node instead of changing it in place, so health and position must be
// carried over, and whatever referred to the old brick has to find the new one.
TEST(ExplodingBricks, FewerThanTwoBricksAreConvertedInListOrderWithUpwardLines) {
    PowerUpWorld w;
    w.playWith({{1, 4, 1, 7}, {0, 2, 9, 1}, {4, 4, 8, 0}}, 3, 500);  // a plus tile, and a lightning tile above
    Node* old = tileAt(1, 4);
    // The position is copied now because old must not be dereferenced once the brick is gone;
    // oldRef can still be tested then, as it turns false.
    const Vec3 at = old->position();
    const NodeRef oldRef(old);
    ASSERT_EQ(field().boxes.size(), 1u);
    ASSERT_EQ(game().patlayantop(), PowerUpRefusal::None);
    EXPECT_EQ(analyticsCount(w, "PatlayanTop"), 1);
    w->step(2);
    ASSERT_EQ(field().boxes.size(), 1u);
    Node* fresh = field().boxes.front().get();
    auto* b = fresh->getComponent<boxScript>();
    EXPECT_TRUE(b->isExplosive);
    EXPECT_TRUE(b->directionUp);
    EXPECT_FALSE(b->explosiveDouble);
    EXPECT_EQ(b->health, 7) << "the brick keeps its health";
    EXPECT_TRUE(fresh->activeSelf());
    EXPECT_NEAR(fresh->position().x, at.x, 1e-4f);
    EXPECT_NEAR(fresh->position().y, at.y, 1e-4f);
    EXPECT_FALSE(oldRef) << "the plain brick is broken for good";
    ASSERT_EQ(b->explosiveLines.size(), 1u);
    EXPECT_FLOAT_EQ(b->explosiveLines[0]->localRotation(), 0.0f) << "an upward line";
    Node* fire = fresh->parent()->findInChildren("fireBall");
    ASSERT_NE(fire, nullptr) << "the swap's fire burns at the old brick";
    EXPECT_NEAR(fire->position().x, at.x, 1e-4f);
    w->step(60);
    EXPECT_EQ(fresh->parent()->findInChildren("fireBall"), nullptr) << "for one second";
    // The lightning tile stands in row 4 of the same column, so its list of bricks to strike must
    // hold the replacement.
    const auto& struck = tileAt(4, 4)->getComponent<lightScript>()->inlineBoxes;
    EXPECT_NE(std::find(struck.begin(), struck.end(), NodeRef(fresh)), struck.end())
        << "the lightning above strikes the new brick";
}

// The seed has six plain visible bricks, one already exploding and one hidden. Two conversions
// raise the exploding count from 1 to 3 while the total stays 8.
TEST(ExplodingBricks, TwoVisiblePlainBricksAreConvertedAndNothingVisibleAndPlainIsARefusal) {
    {
        PowerUpWorld w;
        std::vector<SeedTile> tiles;
        for (int i = 0; i < 6; ++i) tiles.push_back({0, i, 1, i + 1});
        tiles.push_back({1, 0, 6, 40});  // already exploding: health 4, upward
        tiles.push_back({16, 0, 1, 9});  // hidden above the top line
        w.playWith(tiles, 3, 500);
        std::vector<int> healths;
        for (const NodeRef& r : field().boxes) healths.push_back(r->getComponent<boxScript>()->health);
        ASSERT_EQ(countExploding(), 1);
        ASSERT_EQ(game().patlayantop(), PowerUpRefusal::None);
        w->step(50);
        EXPECT_EQ(countExploding(), 3);
        EXPECT_EQ(field().boxes.size(), 8u);
        std::vector<int> after;
        for (const NodeRef& r : field().boxes) after.push_back(r->getComponent<boxScript>()->health);
        // Replaced bricks may sit elsewhere in the list, so both sides are sorted before
        // comparing: 1, 2, 3, 4, 4, 5, 6, 9 before and after.
        std::sort(healths.begin(), healths.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, healths);
        EXPECT_FALSE(tileAt(16, 0)->getComponent<boxScript>()->isExplosive) << "a hidden brick is left alone";
    }
    {
        PowerUpWorld w;
        // The two visible bricks already explode and the plain one is hidden in row 16, so there
        // is no candidate.
        w.playWith({{0, 1, 6, 30}, {0, 5, 6, 21}, {16, 0, 1, 9}}, 3, 500);
        EXPECT_EQ(game().patlayantop(), PowerUpRefusal::NothingToConvert);
        EXPECT_EQ(w.coins(), 500) << "nothing to convert costs nothing";
        EXPECT_EQ(analyticsCount(w, "PatlayanTop"), 0);
    }
}

// Parts leave the holder when used, so the fall in its child count is the number taken. For
// patlayanTop the least is 2 bricks + 2 lines + 2 fires + 2 breaks = 8.
TEST(PowerUpsThatPutTilesIn, TakeTheLinesBricksAndEffectsTheLevelReadiedAndBuildNone) {
    struct Case {
        PowerUp kind;
        int taken;  // the clearing line; or two bricks, one line each at least, their fires and breaks
    };
    for (const Case c : {Case{PowerUp::alttanSil, 1}, Case{PowerUp::patlayanTop, 8}}) {
        PowerUpWorld w;
        w.playWith(bricks(18, 5), 3, 500);
        Node* holder = game().readiedHolder();
        const int before = holder->childCount();
        // Capturing starts after the level is built, so the text holds what was logged during the
        // power-up.
        test::LogCapture log;
        ASSERT_EQ(useKind(c.kind), PowerUpRefusal::None);
        w->step(90);
        EXPECT_GE(before - holder->childCount(), c.taken) << static_cast<int>(c.kind);
        EXPECT_FALSE(log.contains("more than were readied")) << log.text();
    }
}

TEST(MoreBalls, AddsItsBallsForOneVolleyOnly) {
    PowerUpWorld w;
    // Nine bricks of 50 need 450 hits, so the volley cannot clear the level and end it before the
    // launcher is ready again.
    w.playWith(bricks(9, 50), 3, 1000);
    ShootSc& launcher = *ShootSc::instance;
    ASSERT_EQ(game().moreBalls(10), PowerUpRefusal::None);
    EXPECT_EQ(launcher.ballcount, 13);
    EXPECT_EQ(launcher.ballCountText->text(), "x13");
    // Past the lock, so the refusal below is AlreadyArmed and not Locked.
    w->step(31);
    EXPECT_EQ(game().moreBalls(10), PowerUpRefusal::AlreadyArmed);
    EXPECT_EQ(w.coins(), 850);
    ASSERT_TRUE(test::launch(*w.game.world));
    int launched = 0;
    // Keeps the highest value seen, so the result does not depend on the counter holding it until
    // the last step.
    for (int i = 0; i < 60; ++i, w->step()) launched = std::max(launched, launcher.launchedBall);
    EXPECT_EQ(launched, 13) << "the volley took them all";
    ASSERT_TRUE(test::settle(*w.game.world));
    EXPECT_EQ(launcher.ballcount, 3);
    EXPECT_EQ(launcher.ballCountText->text(), "x3");
    EXPECT_FALSE(bar().isMoreBallsAktif);
    EXPECT_EQ(game().moreBalls(10), PowerUpRefusal::None) << "free to buy again for the next volley";
}

// The same purchase is followed through a volley played out and one taken back five steps after
// launch. The stored flag, the marker on the ball, the bar's flag and the button's glow must agree
// in both.
TEST(BouncingBall, IsClearedAtTheVolleyEndButNotAfterATakeBack) {
    for (const bool takenBack : {false, true}) {
        SCOPED_TRACE(takenBack ? "taken back" : "played out");
        PowerUpWorld w;
        w.playWith(bricks(9, 50), 3, 500);
        Node* marker = game().mainBall->child(1);
        ASSERT_EQ(game().sekentop(), PowerUpRefusal::None);
        EXPECT_EQ(w.store().getInt(key::sekentop), 1);
        EXPECT_TRUE(marker->activeSelf());
        EXPECT_TRUE(bar().isSekenTopAktif);
        w->step(31);  // the lock
        ASSERT_TRUE(test::launch(*w.game.world));
        if (takenBack) {
            w->step(5);
            ASSERT_EQ(game().geriAl(), PowerUpRefusal::None);
        }
        ASSERT_TRUE(test::settle(*w.game.world));
        EXPECT_EQ(w.store().getInt(key::sekentop), takenBack ? 1 : 0);
        EXPECT_EQ(marker->activeSelf(), takenBack);
        EXPECT_EQ(bar().isSekenTopAktif, takenBack);
        EXPECT_EQ(test::buttonOf(bar().sekenTop).glowRing()->activeSelf(), takenBack);
        // This has to stay last: in the played-out case the call succeeds and arms the ball again,
        // which would upset the checks above.
        EXPECT_EQ(game().sekentop(), takenBack ? PowerUpRefusal::AlreadyArmed : PowerUpRefusal::None)
            << "a volley played again keeps what was armed for it, and it is not sold twice";
    }
}

}  // namespace
}  // namespace nv
