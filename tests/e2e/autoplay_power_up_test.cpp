#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/box_collider_2d.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "field/boxes_script.hpp"
#include "game/autoplay_bot.hpp"
#include "game/game_controller.hpp"
#include "game/level_file_world.hpp"
#include "game/playtest_seed.hpp"
#include "services/pref_keys.hpp"

namespace nv {
namespace {

constexpr int kBalls = 8;
constexpr int kStrong = 999;  // far more than a volley of kBalls can break

size_t at(PowerUp kind) { return static_cast<size_t>(kind); }

// A strong brick in the bottom row, one slide from the line at the third volley, and another high up that keeps
// the level going once the row is cleared.
std::string bottomRowInDanger() { return test::seedOf({{0, 4, 1, kStrong}, {6, 4, 1, kStrong}}, kBalls); }

struct Played {
    BotRun run;  // the first run as it stood when its third volley left
    int volleys = 0;
    int coins = 0;
    int clearStock = 0;
    int bricks = 0;
    std::vector<std::string> summary;
    std::vector<Vec2> aims;
};

// Plays until the bot has released its third volley (or the first run ended), with `coins` and `clearStock` in the
// store; `holdLock` keeps the game's lock after a power-up shut, so every power-up is refused.
Played playToThirdVolley(int coins, int clearStock, bool holdLock, uint64_t seed = 1) {
    test::LevelFileWorld w;
    w->prefs().setInt(key::coin, coins);
    w->prefs().setInt(key::alttanSilStock, clearStock);
    w.play({bottomRowInDanger()});
    AutoplayBot* bot = AutoplayBot::attach(*w.game.world, BotKind::Player, seed);
    for (int frame = 0; frame < 60 * 120 && bot->volleysPlayed() < 3 && bot->finishedRuns() == 0; ++frame) {
        if (holdLock) GameController::instance->alttanasilCooldown = false;
        w->step(1);
    }
    Played p;
    if (!bot->runs().empty()) p.run = bot->runs().front();
    p.volleys = bot->volleysPlayed();
    p.coins = w->prefs().getInt(key::coin);
    p.clearStock = w->prefs().getInt(key::alttanSilStock);
    p.bricks = static_cast<int>(boxesScript::instance->boxes.size());
    p.summary = bot->summary();
    p.aims = bot->shotsPlayed();
    return p;
}

TEST(AutoplayPowerUps, ClearsTheBottomRowOneSlideFromTheLineOnlyWhenItCanSpareTheCoinsAndTheGameAllows) {
    struct Case {
        const char* what;
        int coins;
        int clearStock;
        bool holdLock;
        int clears;
        int coinsLeft;
        int stockLeft;
    };
    const Case cases[] = {
        {"the price of a clear and of a continue", 200, 0, false, 1, 100, 0},
        {"one coin short of both: the continue's coins are kept", 199, 0, false, 0, 199, 0},
        {"a clear in stock: the coins are left alone", 0, 1, false, 1, 0, 0},
        {"coins enough, but the game refuses while its lock holds", 500, 0, true, 0, 500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int problems = loggedProblems();
        const Played p = playToThirdVolley(c.coins, c.clearStock, c.holdLock);
        ASSERT_EQ(p.volleys, 3) << "the bot plays on after a clear, and without one";
        EXPECT_EQ(p.run.powerUps[at(PowerUp::alttanSil)], c.clears) << p.run.line();
        EXPECT_EQ(p.run.powerUpsUsed(), c.clears) << "nothing else was worth the coins: " << p.run.line();
        EXPECT_EQ(p.coins, c.coinsLeft);
        EXPECT_EQ(p.clearStock, c.stockLeft);
        // The cleared row was the strong brick at the line; the one high up is left.
        EXPECT_EQ(p.bricks, c.clears ? 1 : 2);
        if (c.clears) {
            EXPECT_NE(p.run.line().find(" powerups=clear-row:1"), std::string::npos) << p.run.line();
        }
        EXPECT_EQ(loggedProblems(), problems) << lastProblem();
    }
}

TEST(AutoplayPowerUps, TakesBackAVolleyThatLeftTheBrickAtTheLineUntouchedWhenItIsCheap) {
    struct Case {
        const char* what;
        int coins;
        int takeBacks;
        int coinsLeft;
    };
    // 175 coins leave a continue's 100 after a take-back (75) but not after a clear (100).
    const Case cases[] = {
        {"coins for a take-back and a continue", 175, 1, 100},
        {"coins for the continue only", 174, 0, 174},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::LevelFileWorld w;
        w->prefs().setInt(key::coin, c.coins);
        w.play({bottomRowInDanger()});
        // The balls pass through the brick at the line: whatever the aim, the volley plainly goes wrong.
        Node* atLine = test::tileAt(0, 4);
        ASSERT_NE(atLine, nullptr);
        atLine->getComponent<BoxCollider2D>()->setEnabled(false);
        AutoplayBot* bot = AutoplayBot::attach(*w.game.world);
        for (int frame = 0; frame < 60 * 180 && bot->finishedRuns() == 0; ++frame) w->step(1);
        ASSERT_EQ(bot->finishedRuns(), 1);
        const BotRun& run = bot->runs().front();
        EXPECT_EQ(run.outcome, BotOutcome::Lost) << run.line();
        EXPECT_EQ(run.powerUps[at(PowerUp::geriAl)], c.takeBacks) << run.line();
        EXPECT_EQ(run.powerUpsUsed(), c.takeBacks) << run.line();
        // A volley taken back is played again: the brick's last chance came twice.
        EXPECT_EQ(run.volleys, 3 + c.takeBacks) << run.line();
        EXPECT_EQ(w->prefs().getInt(key::coin), c.coinsLeft);
    }
}

TEST(AutoplayPowerUps, ArmsTheBouncingVolleyWhenFewBricksAreLeftAndOneIsAtTheLine) {
    struct Case {
        const char* what;
        int coins;
        int bounces;
        int coinsLeft;
    };
    const Case cases[] = {
        {"coins for the bouncing volley and a continue", 175, 1, 100},
        {"coins for the continue only", 174, 0, 174},
    };
    constexpr int kManyBalls = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::LevelFileWorld w;
        w->prefs().setInt(key::coin, c.coins);
        // Six weak bricks the first volleys break, a brick at the bottom that the balls pass through and that one
        // volley could break (so no clear is worth it), and a strong one above: two of eight left at the end.
        std::vector<test::SeedTile> tiles{{0, 4, 1, kManyBalls}, {4, 4, 1, kStrong}};
        for (const int row : {1, 2})
            for (const int col : {3, 4, 5}) tiles.push_back({row, col, 1, 1});
        w.play({test::seedOf(tiles, kManyBalls)});
        test::tileAt(0, 4)->getComponent<BoxCollider2D>()->setEnabled(false);
        AutoplayBot* bot = AutoplayBot::attach(*w.game.world);
        for (int frame = 0; frame < 60 * 120 && bot->volleysPlayed() < 3 && bot->finishedRuns() == 0; ++frame)
            w->step(1);
        ASSERT_EQ(bot->volleysPlayed(), 3);
        ASSERT_EQ(boxesScript::instance->boxes.size(), 2u) << "the weak bricks are down";
        const BotRun& run = bot->runs().front();
        EXPECT_EQ(run.powerUps[at(PowerUp::sekenTop)], c.bounces) << run.line();
        EXPECT_EQ(run.powerUpsUsed(), c.bounces) << run.line();
        EXPECT_EQ(w->prefs().getInt(key::coin), c.coinsLeft);
    }
}

TEST(AutoplayPowerUps, BuysNoneInAPlayTestWhereTheyAreFreeNorWhenToldNotTo) {
    for (const bool playtest : {true, false}) {
        SCOPED_TRACE(playtest ? "a play-test of the designer's grid" : "a bot told to keep its coins");
        const int problems = loggedProblems();
        struct Playtest {
            explicit Playtest(bool on) {
                if (on) PlaytestSeed::set(bottomRowInDanger());
            }
            ~Playtest() { PlaytestSeed::clear(); }
        } grid(playtest);
        test::LevelFileWorld w;
        w->prefs().setInt(key::coin, 500);
        if (!playtest) w.play({bottomRowInDanger()});
        AutoplayBot* bot = AutoplayBot::attach(*w.game.world);
        bot->usesPowerUps = playtest;  // only the play-test itself holds the bot back
        for (int frame = 0; frame < 60 * 120 && bot->volleysPlayed() < 3 && bot->finishedRuns() == 0; ++frame)
            w->step(1);
        ASSERT_EQ(bot->volleysPlayed(), 3);
        EXPECT_EQ(bot->runs().front().powerUpsUsed(), 0) << bot->runs().front().line();
        EXPECT_EQ(boxesScript::instance->boxes.size(), 2u) << "the row at the line was not cleared";
        EXPECT_EQ(w->prefs().getInt(key::coin), 500);
        EXPECT_EQ(loggedProblems(), problems) << lastProblem();
    }
}

TEST(AutoplayPowerUps, TheSameSeedSpendsAndPlaysTheSame) {
    const Played first = playToThirdVolley(200, 0, false, 5);
    const Played again = playToThirdVolley(200, 0, false, 5);
    ASSERT_EQ(first.run.powerUps[at(PowerUp::alttanSil)], 1) << first.run.line();
    EXPECT_EQ(again.summary, first.summary);
    EXPECT_EQ(again.coins, first.coins);
    EXPECT_EQ(again.bricks, first.bricks);
    ASSERT_EQ(again.aims.size(), first.aims.size());
    for (size_t i = 0; i < first.aims.size(); ++i) {
        EXPECT_EQ(again.aims[i].x, first.aims[i].x) << "aim " << i;
        EXPECT_EQ(again.aims[i].y, first.aims[i].y) << "aim " << i;
    }
}

}  // namespace
}  // namespace nv
