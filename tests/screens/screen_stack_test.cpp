/*
 * Checks how screens open, close and stack in the game and menu scenes, by name, by button, by the
 * back key and by loss of focus. One dark background is shared by the screens, and the top of the
 * stack decides what the back key closes. With nothing open the game scene answers the back key by
 * pausing, while the menu ignores it. Back presses and focus changes are followed by a step before
 * their effect is checked.
 */
#include <gtest/gtest.h>

#include <string>

#include "app_world.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/button.hpp"
#include "game/game_controller.hpp"
#include "screens/ui_elements.hpp"
#include "screens/win_lose_menu_script.hpp"

namespace nv {
namespace {

// Fetches the instance anew on each call, so it follows the world built last; a scene with a
// UIElements must be loaded.
UIElements& stack() { return *UIElements::instance; }
// Looks at the node's own flag, not at its parents, and counts a dead reference as hidden.
bool shown(const NodeRef& n) { return n && n->activeSelf(); }

// activeLevel 1 avoids the tutorial of index 0, and 45 frames let the level come in before a test
// presses anything.
test::AppWorld gameScene() {
    return test::makeAppWorld({.firstScene = 2, .prefs = {{"level", 3}, {"activeLevel", 1}}, .settleFrames = 45});
}

TEST(ScreenStack, ThePauseScreenPopsInOverThreeTenthsOfASecondWhileTheGameStandsStill) {
    auto a = gameScene();
    a.press(a.find("pauseButton"));  // pauses, then opens the pause screen
    EXPECT_EQ(a->time.timeScale, 0.0f);
    Node* pause = stack().PauseMenu.get();
    ASSERT_TRUE(pause->activeSelf());
    EXPECT_TRUE(shown(stack().BlackBackground));
    const float early = pause->localScale().x;
    // Six frames are 0.1 s, in the middle of the opening; twenty more make 0.43 s, past its end.
    // The scale moves although game time stands at 0, so it cannot depend on scaled time.
    a->step(6);
    const float middle = pause->localScale().x;
    a->step(20);
    EXPECT_LT(early, 0.5f);
    EXPECT_GT(middle, early);
    EXPECT_FLOAT_EQ(pause->localScale().x, 1.0f);
    EXPECT_EQ(a->time.timeScale, 0.0f);
}

TEST(ScreenStack, ANameOutsideTheTableOrInAnotherCaseShowsNothing) {
    auto a = gameScene();
    // Both states are tried because an unknown name must leave the background as it was, neither
    // showing nor hiding it.
    for (const bool backgroundShown : {false, true}) {
        stack().BlackBackground->setActive(backgroundShown);
        for (const char* name : {"pausemenu", "PAUSEMENU", "Pause", "guide", "", "Shop", "options", "Options "}) {
            SCOPED_TRACE(name);
            stack().openScreen(name);
            a->step();
            EXPECT_FALSE(shown(stack().PauseMenu));
            EXPECT_FALSE(shown(stack().Guide));
            EXPECT_EQ(shown(stack().BlackBackground), backgroundShown);
            EXPECT_EQ(stack().topScreen(), nullptr);
        }
    }
}

TEST(ScreenStack, ClosingAnyScreenHidesTheSharedBackgroundEvenWithAnotherStillOpen) {
    auto a = gameScene();
    stack().openScreen("PauseMenu");
    stack().openScreen("Guide");
    a->step(20);
    stack().DeActiveElements(stack().Guide.get());
    EXPECT_FALSE(shown(stack().Guide));
    EXPECT_TRUE(shown(stack().PauseMenu));
    EXPECT_FALSE(shown(stack().BlackBackground));

    stack().openScreen("BlackBackground");
    EXPECT_TRUE(shown(stack().BlackBackground));
    stack().DeActiveElements(stack().PauseMenu.get());
    EXPECT_FALSE(shown(stack().BlackBackground));
}

TEST(ScreenStack, TheBackKeyClosesTheTopScreenOnlyAndPausesWhenNoneIsOpen) {
    auto a = gameScene();
    a->input.pushBack();
    a->step();
    ASSERT_TRUE(shown(stack().PauseMenu)) << "back with nothing open pauses, as the pause button does";
    EXPECT_EQ(a->time.timeScale, 0.0f);
    stack().openScreen("Guide");
    a->step(20);
    a->input.pushBack();
    a->step();
    EXPECT_FALSE(shown(stack().Guide));
    EXPECT_TRUE(shown(stack().PauseMenu));
    EXPECT_EQ(stack().topScreen(), stack().PauseMenu.get());
    a->input.pushBack();
    a->step();
    EXPECT_FALSE(shown(stack().PauseMenu)) << "back on the pause screen resumes";
    // Eight frames, 0.13 s, outlast the freeze of a tenth of a second that follows a resume.
    a->step(8);
    EXPECT_EQ(a->time.timeScale, 1.0f);
}

TEST(ScreenStack, TheBackKeyInTheMenuClosesTheOptionsAndOtherwiseDoesNothing) {
    auto a = test::makeAppWorld({.prefs = {{"level", 5}}});
    a->input.pushBack();
    a->step();
    EXPECT_EQ(stack().topScreen(), nullptr);
    EXPECT_FALSE(shown(stack().BlackBackground));
    a.press(a.find("optionsButton"));
    a->step(20);
    ASSERT_TRUE(shown(stack().OptionsMenu));
    a->input.pushBack();
    a->step();
    EXPECT_FALSE(shown(stack().OptionsMenu));
    EXPECT_FALSE(shown(stack().BlackBackground));
}

TEST(ScreenStack, LosingFocusPausesWithThePauseScreenUnlessAnEndScreenIsUp) {
    {
        // The inner block destroys this world before the second is built, so the static instances
        // read after it belong to b.
        auto a = gameScene();
        a->setApplicationPaused(true);
        a->step();
        EXPECT_TRUE(shown(stack().PauseMenu));
        EXPECT_EQ(a->time.timeScale, 0.0f);
        a->setApplicationPaused(false);
        a->step(30);
        EXPECT_TRUE(shown(stack().PauseMenu)) << "the player resumes, not the focus";
        EXPECT_EQ(a->time.timeScale, 0.0f);
    }
    auto b = gameScene();
    GameController::instance->gameOver();
    b->step(90);
    b->setApplicationPaused(true);
    b->step();
    EXPECT_FALSE(shown(stack().PauseMenu));
    EXPECT_TRUE(WinLoseMenuScript::instance->loseMenu->activeSelf());
}

}  // namespace
}  // namespace nv
