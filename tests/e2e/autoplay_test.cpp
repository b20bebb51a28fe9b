/*
 * Attaches an AutoplayBot to a live game world, steps the world frame by frame and compares the
 * bot's run records with the game's own state, menus and stored prefs. Whole-level tests cover
 * winning, losing, continuing, recalling and endless play, while the later ones check that aims
 * follow from the seed and that PlayerAim::choose works from a captured view and previews alone.
 * The bot acts only while the world is stepped, so each wait is a loop with a frame cap that keeps
 * a stuck game from hanging the test. Problems are counted by comparing loggedProblems() before
 * and after play.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "field/aiming.hpp"
#include "field/boxes_script.hpp"
#include "field/shoot_sc.hpp"
#include "game/autoplay_bot.hpp"
#include "game/game_controller.hpp"
#include "game/level_file_world.hpp"
#include "game/player_aim.hpp"
#include "game/table_view.hpp"
#include "game_world.hpp"
#include "screens/win_lose_menu_script.hpp"

namespace nv {
namespace {

constexpr uint64_t kLevelFrames = 60 * 60 * 5;  // five minutes of play: far more than a level takes

TEST(Autoplay, WinsTheFirstLevelAndPressesNext) {
    auto g = test::makeGameWorld({.activeLevel = 0});
    AutoplayBot* bot = AutoplayBot::attach(*g);
    const int problems = loggedProblems();
    const BotRun run = AutoplayBot::playToEnd(*g, kLevelFrames);
    EXPECT_EQ(run.outcome, BotOutcome::Won) << run.line();
    EXPECT_FALSE(run.endless);
    EXPECT_EQ(run.levelIndex, 0);
    EXPECT_GT(run.volleys, 0);
    EXPECT_GE(run.stars, 1);
    EXPECT_EQ(run.score, GameController::instance->totalPoint + GameController::instance->currentRoundPoint);
    // This pref counts levels from one while activeLevel counts from zero, so the second level is
    // 2 here and 1 in the check after the menu closes.
    EXPECT_EQ(g->prefs().getInt("level"), 2) << "the win unlocked the second level";
    g->step(60);
    EXPECT_TRUE(WinLoseMenuScript::instance->winMenu->activeSelf()) << "the win screen stays a while";
    g->step(240);
    EXPECT_FALSE(WinLoseMenuScript::instance->winMenu->activeSelf());
    EXPECT_EQ(g->prefs().getInt("activeLevel"), 1) << "the bot pressed next";
    // A run gets its record when it begins, so the second entry is the next level, still being
    // played.
    ASSERT_EQ(bot->runs().size(), 2u);
    EXPECT_EQ(bot->runs().back().levelIndex, 1);
    EXPECT_EQ(loggedProblems(), problems) << "a button the bot could not press is logged: " << lastProblem();
}

TEST(Autoplay, ABrickThatSurvivesInTheBottomRowIsLostAtTheEndOfTheThirdVolleyAndTheBotRetries) {
    test::LevelFileWorld w;
    w->prefs().setInt("coin", 0);  // no clearing of the row: only the volleys could save the brick
    // One ball against a health of 999: three volleys cannot bring the brick down, so the loss
    // does not depend on where the bot aims.
    w.play({test::seedOf({{0, 0, 1, 999}}, 1)});
    AutoplayBot* bot = AutoplayBot::attach(*w.game.world);
    const int problems = loggedProblems();
    bool warnedInTheLastVolley = false;
    for (int frame = 0; frame < 60 * 60 && GameController::instance->isgamerunning(); ++frame) {
        w->step(1);
        // Sampled on every frame and kept, because the loop goes on until the game has ended and
        // the warning need not be showing by then.
        if (bot->volleysPlayed() == 3 && GameController::instance->warning->activeSelf()) warnedInTheLastVolley = true;
    }
    w->step(2);
    ASSERT_EQ(bot->finishedRuns(), 1);
    const BotRun& run = bot->runs().front();
    EXPECT_EQ(run.outcome, BotOutcome::Lost) << run.line();
    EXPECT_EQ(run.volleys, 3);
    EXPECT_TRUE(warnedInTheLastVolley);
    w->step(90);
    EXPECT_TRUE(WinLoseMenuScript::instance->loseMenu->activeSelf());
    w->step(210);
    EXPECT_FALSE(WinLoseMenuScript::instance->loseMenu->activeSelf()) << "the bot pressed retry";
    EXPECT_EQ(bot->runs().size(), 2u);
    EXPECT_TRUE(GameController::instance->isgamerunning());
    EXPECT_EQ(loggedProblems(), problems) << lastProblem();
}

TEST(Autoplay, BuysOneContinueWithItsCoinsOnlyAfterALossNearAWin) {
    struct Case {
        const char* what;
        int coins;
        int weakBricks;  // bricks of health 1 beside the one that survives
        int continues;
        BotOutcome outcome;
        int coinsLeft;
    };
    // A continue costs 100 coins, so 150 leaves 50 and 99 is one short. Near a win means 8 of 9
    // bricks are down when the strong one reaches the line; in the last case it is only 1 of 2,
    // and the coins stay unspent although they would suffice.
    const Case cases[] = {
        {"near a win, with coins", 150, 8, 1, BotOutcome::Won, 50},
        {"near a win, too few coins", 99, 8, 0, BotOutcome::Lost, 99},
        {"far from a win", 150, 1, 0, BotOutcome::Lost, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::LevelFileWorld w;
        std::vector<test::SeedTile> tiles{{0, 8, 1, 999}};
        for (int col = 0; col < c.weakBricks; ++col) tiles.push_back({1, col, 1, 1});
        w->prefs().setInt("coin", c.coins);
        w.play({test::seedOf(tiles, 10)});
        AutoplayBot* bot = AutoplayBot::attach(*w.game.world);
        // Until the bot has moved on from the first run: the continue comes after the lose screen's pause.
        for (int frame = 0; frame < 60 * 60 && bot->runs().size() < 2 && !w->quitRequested(); ++frame) w->step(1);
        ASSERT_FALSE(bot->runs().empty());
        // A continue extends the run it saves instead of opening another, so the first record
        // holds both the purchase and the final outcome.
        const BotRun& run = bot->runs().front();
        EXPECT_EQ(run.continues, c.continues) << run.line();
        EXPECT_EQ(run.outcome, c.outcome) << run.line();
        EXPECT_EQ(w->prefs().getInt("coin"), c.coinsLeft);
    }
}

TEST(Autoplay, PressesRecallWhenAVolleyRunsPastItsTimeLimit) {
    test::LevelFileWorld w;
    // Forty balls take two seconds to leave; a recall after one second stops the launch half-way.
    w.play({test::seedOf({{1, 4, 1, 999}}, 40)});
    AutoplayBot* bot = AutoplayBot::attach(*w.game.world);
    bot->recallAfter = 1;
    const int problems = loggedProblems();
    int frames = 0;
    // volleysPlayed() goes up when a volley is released, not when it lands, so this loop ends at
    // the launch and the next one times the flight.
    while (bot->volleysPlayed() == 0 && frames < 600) {
        w->step(1);
        ++frames;
    }
    ASSERT_EQ(bot->volleysPlayed(), 1);
    int flying = 0, launched = 0;
    while (bot->volleyInFlight() && flying < 60 * 30) {
        w->step(1);
        ++flying;
        // The highest value seen is kept, so the check does not rely on what the counter holds
        // once the volley is over. Forty balls in two seconds make about 20 after one second,
        // hence the bounds of 10 and 30.
        launched = std::max(launched, ShootSc::instance->launchedBall);
    }
    EXPECT_FALSE(bot->volleyInFlight());
    EXPECT_GE(flying, 60) << "recall waits for the time limit";
    EXPECT_LT(flying, 3 * 60) << "the recall and the volley end take about a second";
    EXPECT_GT(launched, 10);
    EXPECT_LT(launched, 30) << "the recall stopped the launch";
    EXPECT_EQ(bot->volleysPlayed(), 1);
    EXPECT_EQ(loggedProblems(), problems) << "a recall button that did not work is logged: " << lastProblem();
}

TEST(Autoplay, PlaysTwoHundredEndlessVolleysCleanlyRestartingAfterEachLoss) {
    auto g = test::makeGameWorld({.activeLevel = -1, .seed = 11});
    AutoplayBot* bot = AutoplayBot::attach(*g);
    const int problems = loggedProblems();
    // Reaching 200 is not enough to stop: the last volley must also have settled, or the line
    // count below would be read before it moved on. The cap is two hours of play at 60 frames a
    // second.
    for (int frame = 0; frame < 60 * 60 * 120 && !(bot->volleysPlayed() >= 200 && !bot->volleyInFlight()); ++frame)
        g->step(1);
    ASSERT_GE(bot->volleysPlayed(), 200);
    EXPECT_EQ(loggedProblems(), problems) << lastProblem();
    // One line per settled volley: a second settle of one volley would show as a line too many.
    const BotRun& current = bot->runs().back();
    EXPECT_EQ(GameController::instance->currentLine, current.volleys + 1) << current.line();
    int best = 0;
    for (const BotRun& r : bot->runs()) {
        EXPECT_TRUE(r.endless);
        // Only the last run may be unfinished; every earlier one must have ended in a loss for a
        // new one to begin.
        EXPECT_TRUE(r.outcome == BotOutcome::Lost || &r == &current) << r.line();
        best = std::max(best, r.volleys + 1);
    }
    EXPECT_EQ(g->prefs().getInt("maxLineCount"), best);
    EXPECT_EQ(current.bestLine, best);
}

// Each bot's whole record of one level: its summary, the aims it released and where the bricks ended.
std::string playRecord(BotKind kind, uint64_t seed, int level) {
    // The world's seed is fixed, so two records can differ only through the bot's kind, its seed
    // or the level.
    auto g = test::makeGameWorld({.activeLevel = level, .seed = 5});
    AutoplayBot* bot = AutoplayBot::attach(*g, kind, seed);
    AutoplayBot::playToEnd(*g, kLevelFrames);
    std::string s;
    for (const std::string& line : bot->summary()) s += line + "\n";
    s += "aims:";
    for (const Vec2& d : bot->shotsPlayed()) s += " " + std::to_string(d.x) + "," + std::to_string(d.y);
    s += "\ncells:";
    for (const NodeRef& r : boxesScript::instance->boxes) s += " " + std::to_string(r->position().x);
    return s;
}

TEST(Autoplay, TheSameSeedPlaysTheSameGame) {
    for (const BotKind kind : {BotKind::Player, BotKind::Planner})
        EXPECT_EQ(playRecord(kind, 3, 1), playRecord(kind, 3, 1)) << botName(kind);
}

TEST(Autoplay, AnotherSeedPlaysAnotherGameWithBothBots) {
    // The same level on the same screen: only the bot's seed differs.
    for (const BotKind kind : {BotKind::Player, BotKind::Planner}) {
        // A set drops repeats, so its size is the number of different first aims among the four
        // seeds. The player must give four; two are enough for the planner, which may pick the
        // same best shot again.
        std::set<std::pair<float, float>> firstAims;
        for (uint64_t seed = 1; seed <= 4; ++seed) {
            // A symmetric level: the planner's best shots come in mirrored pairs at least.
            auto g = test::makeGameWorld({.activeLevel = 1, .seed = 5});
            AutoplayBot* bot = AutoplayBot::attach(*g, kind, seed);
            for (int frame = 0; frame < 600 && bot->shotsPlayed().empty(); ++frame) g->step(1);
            ASSERT_FALSE(bot->shotsPlayed().empty()) << botName(kind);
            firstAims.insert({bot->shotsPlayed().front().x, bot->shotsPlayed().front().y});
        }
        EXPECT_GE(firstAims.size(), kind == BotKind::Player ? 4u : 2u) << botName(kind);
    }
}

TEST(Autoplay, ThePlayerBotKeepsItsAimWithinItsErrorOfTheAimMeant) {
    auto g = test::makeGameWorld({.activeLevel = 12, .seed = 5});
    // Drawn with the seed the bot gets, the aim error is the only difference between meant and played.
    float least = 0, most = 0;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        Random rng(seed);
        const std::optional<PlayerAim::Choice> c = PlayerAim::choose(
            TableView::capture(), [](Vec2 d) { return Aiming::instance->previewAlong(d); }, rng);
        ASSERT_TRUE(c);
        // The signed angle from the aim meant to the aim played, in degrees. Neither vector needs
        // unit length, since cross and dot scale by the same factor; equal directions give 0.
        const float error = std::atan2(c->meant.cross(c->played), c->meant.dot(c->played)) * kRad2Deg;
        // The small margin absorbs float rounding in the angle for an error drawn right at the
        // limit.
        EXPECT_LE(std::fabs(error), PlayerAim::kAimError + 1e-3f);
        least = std::min(least, error);
        most = std::max(most, error);
    }
    // Both extremes start at 0, so passing means that at least one of the forty seeds erred by
    // more than a degree to each side.
    EXPECT_LT(least, -1.0f) << "the error goes both ways";
    EXPECT_GT(most, 1.0f);
}

TEST(Autoplay, ThePlayerBotDecidesFromTheScreenAndThePreviewAlone) {
    auto g = test::makeGameWorld({.activeLevel = 21, .seed = 5});
    const TableView view = TableView::capture();
    ASSERT_FALSE(view.bricks.empty());
    std::map<std::pair<float, float>, std::optional<AimPreview>> shown;
    // Passes each preview through unchanged and stores it under the exact floats of its direction.
    // The replay can look them up by equality because the same seed and view must ask for
    // identical directions.
    const auto record = [&](Vec2 d) {
        const std::optional<AimPreview> p = Aiming::instance->previewAlong(d);
        shown[{d.x, d.y}] = p;
        return p;
    };
    Random first(9);
    const std::optional<PlayerAim::Choice> inPlay = PlayerAim::choose(view, record, first);
    ASSERT_TRUE(inPlay);
    // Take the field away: whatever the choice still depends on, it is not the physics or the live bricks.
    for (const NodeRef& r : boxesScript::instance->boxes)
        if (r) r->setActive(false);
    g->step(1);
    // Guards the test itself: if removing the bricks changed none of the previews, a matching
    // replay would prove nothing. A preview counts as changed when it exists on only one side or
    // touches something different.
    int changed = 0;
    for (const auto& [d, p] : shown) {
        const std::optional<AimPreview> now = Aiming::instance->previewAlong({d.first, d.second});
        changed += (now.has_value() != p.has_value()) || (now && now->touched != p->touched);
    }
    ASSERT_GT(changed, 0) << "the field the bot saw is gone";
    // A new generator with the same seed repeats the draws of the first choice; reusing the first
    // one would continue its sequence and change the aim.
    Random again(9);
    const std::optional<PlayerAim::Choice> replayed = PlayerAim::choose(
        view,
        [&](Vec2 d) {
            const auto it = shown.find({d.x, d.y});
            EXPECT_NE(it, shown.end()) << "asked for a preview it did not ask for in play";
            // An unknown direction has already failed the expectation above; returning no preview
            // avoids dereferencing the end iterator and lets the choice finish.
            return it == shown.end() ? std::nullopt : it->second;
        },
        again);
    ASSERT_TRUE(replayed);
    EXPECT_EQ(replayed->played, inPlay->played);
    EXPECT_EQ(replayed->meant, inPlay->meant);
}

}  // namespace
}  // namespace nv
