/*
 * Checks the tutorial laid over the first level: which variant is picked, how it fades in, how
 * aiming and launching end it, and that a restart brings a new one. The game controller keeps the
 * copy in tempTut, and interactiveGuide::instance points to the running guide; on the later level
 * tried here both are null. A touch that aims fixes the finger and line in place, and letting go
 * launches and closes the guide.
 */
#include <gtest/gtest.h>

#include "app_world.hpp"
#include "engine/gfx/animation.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/text.hpp"
#include "field/volley_fixture.hpp"
#include "game/game_controller.hpp"
#include "screens/interactive_guide.hpp"

namespace nv {
namespace {

// Settles for two frames only, so the timing test can follow the fade from almost its start.
test::AppWorld firstLevel(int width = 1080, int height = 1920) {
    return test::makeAppWorld(
        {.firstScene = 2, .prefs = {{"activeLevel", 0}}, .width = width, .height = height, .settleFrames = 2});
}

// The shape is judged by width against height: 1000 / 1340 = 0.746 still gets the phone overlay,
// 1200 / 1600 = 0.75 the tablet one.
TEST(Tutorial, TheFirstLevelGetsTheOverlayOfItsScreensShape) {
    const struct {
        int width, height;
        const char* variant;
    } cases[] = {{1080, 1920, "tutorialPhone"},
                 {1080, 2340, "tutorialPhone"},
                 {1000, 1340, "tutorialPhone"},
                 {1536, 2048, "tutorialTablet"},
                 {1200, 1600, "tutorialTablet"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        auto a = firstLevel(c.width, c.height);
        Node* tut = GameController::instance->tempTut.get();
        ASSERT_NE(tut, nullptr);
        // Both variants carry this name once copied, so the name cannot tell them apart; the line
        // break in the hint does.
        EXPECT_EQ(tut->name, "tempTut");
        ASSERT_NE(interactiveGuide::instance, nullptr);
        // The copy of the wide screens' overlay carries its two-line hint.
        const bool tablet = interactiveGuide::instance->infoText->text().find('\n') != std::string::npos;
        EXPECT_EQ(tablet, std::string(c.variant) == "tutorialTablet");
    }
}

TEST(Tutorial, DarkensTheFieldThenShowsItsHint) {
    auto a = firstLevel();
    interactiveGuide* g = interactiveGuide::instance;
    ASSERT_NE(g, nullptr);
    a->step(1);
    EXPECT_FLOAT_EQ(g->kararti->color.a, 0);
    EXPECT_FLOAT_EQ(g->infoText->color.a, 0);
    a->step(30);  // 0.55 s: darkening, no hint yet
    EXPECT_GT(g->kararti->color.a, 0.05f);
    EXPECT_FLOAT_EQ(g->infoText->color.a, 0);
    a->step(120);  // 2.55 s
    EXPECT_FLOAT_EQ(g->kararti->color.a, 1);
    EXPECT_GT(g->infoText->color.a, 0.8f);
    EXPECT_TRUE(g->aim->getComponent<Animation>()->isPlaying());
    EXPECT_TRUE(g->finger->getComponent<Animation>()->isPlaying());
}

class TutorialAim : public test::VolleyTest {
protected:
    // Replaces the fixture's own set-up to start on index 0, where the tutorial is. The inherited
    // members are filled here because the base set-up is not called.
    void SetUp() override {
        g = test::makeGameWorld({.activeLevel = 0});
        shoot = ShootSc::instance;
        aim = Aiming::instance;
        gc = GameController::instance;
    }
};

TEST_F(TutorialAim, AimingFreezesTheFingerAndLineOnOneAimAndTheLaunchClosesIt) {
    interactiveGuide* g = interactiveGuide::instance;
    ASSERT_NE(g, nullptr);
    touch(aimPoint(20), TouchPhase::Began);
    touch(aimPoint(20), TouchPhase::Moved);
    EXPECT_TRUE(g->aimFixed());
    EXPECT_FALSE(g->aim->getComponent<Animation>()->isPlaying());
    EXPECT_FALSE(g->finger->getComponent<Animation>()->isPlaying());
    step(30);
    EXPECT_NEAR(g->finger->localPosition().x, interactiveGuide::kFixedFingerX, 1e-3f);
    EXPECT_NEAR(g->aim->localRotation(), interactiveGuide::kFixedAimAngle, 1e-3f);
    EXPECT_FALSE(g->closed());
    touch(aimPoint(20), TouchPhase::Ended);
    step(1);
    EXPECT_TRUE(g->closed());
    // Closing shrinks these nodes to scale 0, so the test looks at the scale and not at the active
    // flag.
    for (Node* n : {g->aim.get(), g->finger.get(), g->kararti->node(), g->infoText->node()})
        EXPECT_FLOAT_EQ(n->localScale().x, 0) << n->name;
}

TEST(Tutorial, ARestartOfTheFirstLevelLeavesOneFreshTutorial) {
    auto a = firstLevel();
    a->step(60);
    interactiveGuide* first = interactiveGuide::instance;
    first->closeGuide();
    // The count is checked with no step in between, so the old guide must no longer be found by
    // the time the restart returns. first is not used after this line, as it points into the old
    // tutorial.
    GameController::instance->restartLevel();
    EXPECT_EQ(a->findObjectsOfType<interactiveGuide>().size(), 1u);
    ASSERT_NE(interactiveGuide::instance, nullptr);
    EXPECT_FALSE(interactiveGuide::instance->closed()) << "a new tutorial, not the closed one";
}

TEST(Tutorial, OtherLevelsHaveNone) {
    auto a = test::makeAppWorld({.firstScene = 2, .prefs = {{"level", 5}, {"activeLevel", 3}}, .settleFrames = 40});
    EXPECT_EQ(GameController::instance->tempTut.get(), nullptr);
    EXPECT_EQ(interactiveGuide::instance, nullptr);
}

}  // namespace
}  // namespace nv
