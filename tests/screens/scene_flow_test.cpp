/*
 * Drives whole app worlds from the start to a scene change and checks which scene is loaded, what
 * is stored and whether time runs. A test seeds the stored values, presses a button or ends a
 * level, then steps frames until the list of loaded scenes is the expected one. The stored level
 * picks the scene at start, and activeLevel, a zero-based index with -1 for the endless mode,
 * tells the game scene what to play. Static instances such as LevelManager belong to one scene, so
 * they are read while that scene is loaded.
 */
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

// Counts occurrences of the word, not lines; the two agree as long as a logged line holds the word
// once. The search resumes one character after each hit.
int linesWith(const test::AppWorld& a, const std::string& word) {
    const std::string text = a.data->read("analytics.jsonl");
    int n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

// Compares the text of each button's second child, so the menu must be loaded and the child must
// carry a Text. Shown numbers start at 1: the button showing 5 stores activeLevel 4. Gives null
// when no button shows the number.
Button* levelButton(int shownNumber) {
    for (Button* b : LevelManager::instance->levels)
        if (b && b->node()->child(1)->getComponent<Text>()->text() == std::to_string(shownNumber)) return b;
    return nullptr;
}

// Reads the front anew on each pass because a hit at health 1 takes the brick off the list; if it
// stayed there the loop would not end.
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
        // With the first level not won the stored index is set back, 6 becoming 0 in the second
        // case; a returning player keeps 20.
        EXPECT_EQ(a->prefs().getInt("activeLevel"), c.activeLevel);
        if (c.scenes.front() == "game") {
            ASSERT_NE(GameController::instance, nullptr);
            EXPECT_FALSE(GameController::instance->unlimitedMode);
        }
    }
}

TEST(SceneFlow, ALevelButtonOpensItsLevelBehindTheLoadingScreenWithNoTwoScenesAliveTogether) {
    auto a = test::makeAppWorld({.prefs = {{"level", 13}}});
    ASSERT_EQ(a.scenes(), Scenes{"menu"});
    // A NodeRef turns false once its node is destroyed, which a raw pointer cannot show. percent
    // is a raw pointer into the same screen and is read below only after loading has been tested.
    const NodeRef loading(a.find("LoadingScreen"));
    ASSERT_TRUE(loading);
    EXPECT_FALSE(loading->activeSelf());
    Text* percent = loading->findInChildren("progressText")->getComponent<Text>();
    a.press(levelButton(5)->node());
    EXPECT_EQ(a->prefs().getInt("activeLevel"), 4);
    std::vector<std::string> shown;
    bool neverBoth = true, coveredInBetween = true;
    // The predicate gathers its findings while the frames run, since a moment with two scenes or
    // an uncovered gap would no longer be visible at the end.
    a.stepUntil([&] {
        const Scenes now = a.scenes();
        neverBoth = neverBoth && now.size() <= 1;
        if (now.empty()) coveredInBetween = coveredInBetween && loading && loading->activeInHierarchy();
        // Stores a text only when it differs from the last one, so the later check can demand
        // strictly rising numbers; stoi stops at the percent sign.
        if (loading && (shown.empty() || shown.back() != percent->text())) shown.push_back(percent->text());
        return now == Scenes{"game"};
    });
    EXPECT_EQ(a.scenes(), Scenes{"game"});
    EXPECT_TRUE(neverBoth) << "the menu goes before the game comes, so no controller has two live objects";
    EXPECT_TRUE(coveredInBetween) << "the loading screen covers the frames with no scene";
    ASSERT_GE(shown.size(), 2u) << "the percentage moves while the game loads";
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_GT(std::stoi(shown[i]), std::stoi(shown[i - 1]));
    EXPECT_LE(std::stoi(shown.back()), 100);
    a->step(2);
    EXPECT_FALSE(loading) << "the loading screen goes once the game is in";
    EXPECT_EQ(linesWith(a, "LevelMode"), 1);
    a->step(40);
    EXPECT_EQ(GameController::instance->levelText[0]->text(), "LEVEL 5");
}

TEST(SceneFlow, ASecondTapWhileTheGameLoadsLogsTheModeAgainButStartsNoSecondLoad) {
    auto a = test::makeAppWorld({.prefs = {{"level", 13}}});
    Button* b = levelButton(3);
    // The loading screen covers the map from the first tap on, so only a tap in the same frame can reach it.
    b->onClick.invoke();
    b->onClick.invoke();
    // Counts entries into the game scene, not frames spent in it. The predicate returns false to
    // keep the run going for all 120 frames, so a late second load would be seen too.
    int loads = 0;
    Scenes last = a.scenes();
    a.stepUntil(
        [&] {
            const Scenes now = a.scenes();
            if (now != last && now == Scenes{"game"}) ++loads;
            last = now;
            return false;
        },
        120);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(a.scenes(), Scenes{"game"});
    EXPECT_EQ(linesWith(a, "LevelMode"), 2);
    EXPECT_EQ(a->prefs().getInt("activeLevel"), 2);
}

TEST(SceneFlow, ALockedLevelDoesNothing) {
    auto a = test::makeAppWorld({.prefs = {{"level", 13}, {"activeLevel", 2}}});
    // With level 13 the button showing 14 is the first locked one. Its lock is the missing
    // listener, so the press reaches nothing and activeLevel stays 2.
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
    // Two first wins pay for a spin: the wheel opens over the win screen by itself and is closed first.
    Node* wheel = a.find("CarkScreen");
    ASSERT_TRUE(a.stepUntil([&] { return wheel->activeInHierarchy(); }, 300));
    a->step(30);
    a.press(wheel->find("close"));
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
            // Leaving from a time scale of 0 is the point of this pass: the scale must be 1 again
            // in the menu.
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
