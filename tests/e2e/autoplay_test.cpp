#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "field/boxes_script.hpp"
#include "field/shoot_sc.hpp"
#include "game/autoplay_bot.hpp"
#include "game/game_controller.hpp"
#include "game/level_file_world.hpp"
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
    EXPECT_EQ(g->prefs().getInt("level"), 2) << "the win unlocked the second level";
    g->step(60);
    EXPECT_TRUE(WinLoseMenuScript::instance->winMenu->activeSelf()) << "the win screen stays a while";
    g->step(240);
    EXPECT_FALSE(WinLoseMenuScript::instance->winMenu->activeSelf());
    EXPECT_EQ(g->prefs().getInt("activeLevel"), 1) << "the bot pressed next";
    ASSERT_EQ(bot->runs().size(), 2u);
    EXPECT_EQ(bot->runs().back().levelIndex, 1);
    EXPECT_EQ(loggedProblems(), problems) << "a button the bot could not press is logged: " << lastProblem();
}

TEST(Autoplay, ABrickThatSurvivesInTheBottomRowIsLostAtTheEndOfTheThirdVolleyAndTheBotRetries) {
    test::LevelFileWorld w;
    w.play({test::seedOf({{0, 0, 1, 999}}, 1)});
    AutoplayBot* bot = AutoplayBot::attach(*w.game.world);
    const int problems = loggedProblems();
    bool warnedInTheLastVolley = false;
    for (int frame = 0; frame < 60 * 60 && GameController::instance->isgamerunning(); ++frame) {
        w->step(1);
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

TEST(Autoplay, PressesRecallWhenAVolleyRunsPastItsTimeLimit) {
    test::LevelFileWorld w;
    // Forty balls take two seconds to leave; a recall after one second stops the launch half-way.
    w.play({test::seedOf({{1, 4, 1, 999}}, 40)});
    AutoplayBot* bot = AutoplayBot::attach(*w.game.world);
    bot->recallAfter = 1;
    const int problems = loggedProblems();
    int frames = 0;
    while (bot->volleysPlayed() == 0 && frames < 600) {
        w->step(1);
        ++frames;
    }
    ASSERT_EQ(bot->volleysPlayed(), 1);
    int flying = 0, launched = 0;
    while (bot->volleyInFlight() && flying < 60 * 30) {
        w->step(1);
        ++flying;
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
        EXPECT_TRUE(r.outcome == BotOutcome::Lost || &r == &current) << r.line();
        best = std::max(best, r.volleys + 1);
    }
    EXPECT_EQ(g->prefs().getInt("maxLineCount"), best);
    EXPECT_EQ(current.bestLine, best);
}

TEST(Autoplay, TheSameSeedPlaysTheSameGame) {
    std::vector<std::string> summaries;
    for (int run = 0; run < 2; ++run) {
        auto g = test::makeGameWorld({.activeLevel = 1, .seed = 5});
        AutoplayBot* bot = AutoplayBot::attach(*g);
        AutoplayBot::playToEnd(*g, kLevelFrames);
        std::string s;
        for (const std::string& line : bot->summary()) s += line + "\n";
        s += "cells:";
        for (const NodeRef& r : boxesScript::instance->boxes) s += " " + std::to_string(r->position().x);
        summaries.push_back(s);
    }
    EXPECT_EQ(summaries[0], summaries[1]);
}

}  // namespace
}  // namespace nv
