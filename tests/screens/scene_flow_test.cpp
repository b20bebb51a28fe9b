#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_world.hpp"
#include "economy/level_manager.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/slider.hpp"
#include "engine/gfx/text.hpp"
#include "field/box_script.hpp"
#include "field/boxes_script.hpp"
#include "game/game_controller.hpp"
#include "screens/scene_loader.hpp"
#include "screens/win_lose_menu_script.hpp"

namespace nv {
namespace {

using Scenes = std::vector<std::string>;

int linesWith(const test::AppWorld& a, const std::string& word) {
    const std::string text = a.data->read("analytics.jsonl");
    int n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

Button* levelButton(int shownNumber) {
    for (Button* b : LevelManager::instance->levels)
        if (b && b->node()->child(1)->getComponent<Text>()->text() == std::to_string(shownNumber)) return b;
    return nullptr;
}

void breakEveryBrick() {
    while (!boxesScript::instance->boxes.empty()) {
        auto* b = boxesScript::instance->boxes.front()->getComponent<boxScript>();
        b->health = 1;
        b->hitFunc();
    }
}

TEST(SceneFlow, TheBootSceneOpensTheFirstLevelUntilItIsWonThenTheMenu) {
    const struct {
        const char* what;
        std::vector<std::pair<std::string, int>> prefs;
        Scenes scenes;
        int activeLevel;
    } cases[] = {
        {"a fresh install", {}, {"game"}, 0},
        {"the first level not won yet", {{"level", 1}, {"activeLevel", 6}}, {"game"}, 0},
        {"the first level won", {{"level", 2}, {"activeLevel", 1}}, {"menu"}, 1},
        {"a returning player", {{"level", 37}, {"activeLevel", 20}}, {"menu"}, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto a = test::makeAppWorld({.prefs = c.prefs, .settleFrames = 20});
        EXPECT_EQ(a.scenes(), c.scenes);
        EXPECT_GE(a->prefs().getInt("level"), 1);
        EXPECT_EQ(a->prefs().getInt("activeLevel"), c.activeLevel);
        if (c.scenes.front() == "game") {
            ASSERT_NE(GameController::instance, nullptr);
            EXPECT_FALSE(GameController::instance->unlimitedMode);
        }
    }
}

TEST(SceneFlow, ALevelButtonOpensItsLevelBehindTheLoadingScreenAndTheMenuGoesOnlyOnceTheGameIsIn) {
    auto a = test::makeAppWorld({.prefs = {{"level", 13}}});
    ASSERT_EQ(a.scenes(), Scenes{"menu"});
    Node* loading = a.find("LoadingScreen");
    ASSERT_NE(loading, nullptr);
    EXPECT_FALSE(loading->activeSelf());
    Text* percent = loading->findInChildren("progressText")->getComponent<Text>();
    a.press(levelButton(5)->node());
    EXPECT_EQ(a->prefs().getInt("activeLevel"), 4);
    std::vector<std::string> shown;
    bool coveredWhileBothLoaded = true;
    a.stepUntil([&] {
        const Scenes now = a.scenes();
        if (now == Scenes{"game"}) return true;
        if (now.size() == 2) coveredWhileBothLoaded = coveredWhileBothLoaded && loading->activeInHierarchy();
        if (loading->activeInHierarchy() && (shown.empty() || shown.back() != percent->text()))
            shown.push_back(percent->text());
        return false;
    });
    EXPECT_EQ(a.scenes(), Scenes{"game"});
    EXPECT_TRUE(coveredWhileBothLoaded) << "the loading screen stays up until the menu is gone";
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "100%");
    EXPECT_EQ(linesWith(a, "LevelMode"), 1);
    a->step(40);
    EXPECT_EQ(GameController::instance->levelText[0]->text(), "LEVEL 5");
}

TEST(SceneFlow, ASecondTapWhileTheGameLoadsLogsTheModeAgainButStartsNoSecondLoad) {
    auto a = test::makeAppWorld({.prefs = {{"level", 13}}});
    Button* b = levelButton(3);
    b->onClick.invoke();
    a->step();
    b->onClick.invoke();  // the loading screen covers the map, so only a second call can reach it
    int mostGames = 0;
    a.stepUntil([&] {
        int games = 0;
        for (const std::string& s : a.scenes()) games += s == "game";
        mostGames = std::max(mostGames, games);
        return a.scenes() == Scenes{"game"};
    });
    EXPECT_EQ(mostGames, 1);
    EXPECT_EQ(linesWith(a, "LevelMode"), 2);
    a->step(30);
    EXPECT_EQ(a.scenes(), Scenes{"game"});
}

TEST(SceneFlow, ALockedLevelDoesNothing) {
    auto a = test::makeAppWorld({.prefs = {{"level", 13}, {"activeLevel", 2}}});
    Button* locked = levelButton(14);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->onClick.listenerCount(), 0);
    a.press(locked->node());
    a->step(30);
    EXPECT_EQ(a.scenes(), Scenes{"menu"});
    EXPECT_EQ(a->prefs().getInt("activeLevel"), 2);
    EXPECT_FALSE(a.find("LoadingScreen")->activeSelf());
}

TEST(SceneFlow, TheEndlessButtonOpensTheEndlessMode) {
    auto a = test::makeAppWorld({.prefs = {{"level", 4}, {"maxLineCount", 42}}});
    EXPECT_EQ(LevelManager::instance->maxLineText->text(), "42");
    a.press(LevelManager::instance->startUnlimitedModeButton->node());
    ASSERT_TRUE(a.stepUntil([&] { return a.scenes() == Scenes{"game"}; }));
    a->step(5);
    EXPECT_EQ(a->prefs().getInt("activeLevel"), -1);
    EXPECT_TRUE(GameController::instance->unlimitedMode);
    EXPECT_EQ(linesWith(a, "UnlimitedMode"), 1);
}

TEST(SceneFlow, HomeOnTheWinScreenGoesToTheMenuAndNextStaysInTheGame) {
    auto a = test::makeAppWorld({.firstScene = 2, .prefs = {{"level", 3}, {"activeLevel", 2}}, .settleFrames = 45});
    breakEveryBrick();
    a->step(90);
    WinLoseMenuScript* screens = WinLoseMenuScript::instance;
    ASSERT_TRUE(screens->winMenu->activeSelf());
    EXPECT_EQ(a->prefs().getInt("level"), 4);
    a.press(screens->nextButton->node());
    a->step(45);  // the next level's start lock
    EXPECT_EQ(a.scenes(), Scenes{"game"});
    EXPECT_EQ(a->prefs().getInt("activeLevel"), 3);
    EXPECT_FALSE(screens->winMenu->activeSelf());

    breakEveryBrick();
    a->step(90);
    ASSERT_TRUE(screens->winMenu->activeSelf());
    a.press(screens->homeButton->node());
    ASSERT_TRUE(a.stepUntil([&] { return a.scenes() == Scenes{"menu"}; }));
    a->step(10);
    EXPECT_EQ(LevelManager::instance->activePage, 1);
    EXPECT_EQ(a->time.timeScale, 1.0f);
}

TEST(SceneFlow, HomeOnTheLoseScreenAndOnThePauseScreenGoToTheMenuWithTimeRunning) {
    for (const bool fromPause : {false, true}) {
        SCOPED_TRACE(fromPause ? "pause screen" : "lose screen");
        auto a =
            test::makeAppWorld({.firstScene = 2, .prefs = {{"level", 3}, {"activeLevel", -1}}, .settleFrames = 45});
        Node* home = nullptr;
        if (fromPause) {
            a.press(a.find("pauseButton"));
            a->step(30);
            ASSERT_EQ(a->time.timeScale, 0.0f);
            home = a.find("PauseMenu")->findInChildren("home");
        } else {
            GameController::instance->gameOver();
            a->step(90);
            home = WinLoseMenuScript::instance->loseMenu->findInChildren("home");
        }
        ASSERT_TRUE(home && home->activeInHierarchy());
        a.press(home);
        ASSERT_TRUE(a.stepUntil([&] { return a.scenes() == Scenes{"menu"}; }));
        a->step(20);
        EXPECT_EQ(a->time.timeScale, 1.0f) << "a scene left paused leaves the menu running";
    }
}

}  // namespace
}  // namespace nv
