/*
 * Drives a scrolling list with simulated touches and checks its position, its glide and who
 * receives a tap. ListFixture builds the viewport, the tall content and a button in it, and
 * records clicks and reported positions. Tests then change the view directly or through drag(),
 * stepping the world so that input and motion take effect. The normalized position is 1 at the top
 * and 0 at the bottom, so an upward drag lowers it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/gfx/button.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/scroll_view.hpp"
#include "gfx_test_scene.hpp"

namespace nv {
namespace {

// A 600 x 800 viewport in the middle of a 1080 x 1920 screen (one canvas unit per pixel)
// over a content 2000 tall: 1200 units of travel.
constexpr float kViewportH = 800;
constexpr float kContentH = 2000;
constexpr float kRange = kContentH - kViewportH;
constexpr Vec2 kCentre{540, 960};

// The scene must stay the last member. Its builder runs during construction and fills the pointers
// above it; if they were declared later, their own initializers would reset them to null
// afterwards. The callbacks also write to `clicks` and `reported`, which are destroyed after the
// scene. They hold `this`, so the fixture must stay where it was built.
struct ListFixture {
    ScrollView* view = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    std::vector<float> reported;

    test::GfxScene scene{[this](Scene& sc, World&) {
        Node* canvas = test::makeCanvas(sc);
        Node* viewport = test::makeRect(canvas, "Viewport", {600, kViewportH});
        viewport->addComponent<Image>()->color = Color{1, 1, 1, 0.1f};
        viewport->addComponent<RectMask>();
        Node* content = viewport->createChild("Content");
        auto* rt = RectTransform::of(content);
        // Anchored to both ends of the viewport's top edge, the content takes the viewport's
        // width, and a size delta of 0 adds nothing to it. With the pivot at its top, an anchored
        // position of 0 means scrolled to the top.
        rt->setAnchors({0, 1}, {1, 1});
        rt->setPivot({0.5f, 1});
        rt->setSizeDelta({0, kContentH});
        rt->setAnchoredPosition({0, 0});
        // A button 100 units below the content's top: at screen y 960 + 400 - 100 while at the top.
        Node* b = test::makeRect(content, "Level1", {200, 100});
        auto* brt = b->getComponent<RectTransform>();
        brt->setAnchors({0.5f, 1}, {0.5f, 1});
        brt->setAnchoredPosition({0, -100});
        b->addComponent<Image>();
        button = b->addComponent<Button>();
        button->onClick.add([this] { ++clicks; });
        view = viewport->addComponent<ScrollView>();
        view->content = content;
        view->onValueChanged.add([this](float v) { reported.push_back(v); });
    }};
    World& world() { return scene.world; }

    /// A finger drag from `from` moving by `dy` pixels over `frames` frames, then lifted.
    void drag(Vec2 from, float dy, int frames) {
        // The touch gets a frame of its own before it moves, so the press is seen at `from`.
        world().input.pushTouch(0, from, TouchPhase::Began);
        world().step();
        for (int i = 1; i <= frames; ++i) {
            // Each position is worked out from the start, so rounding does not add up: 300 pixels
            // over 10 frames gives offsets of 30, 60 and so on up to 300.
            world().input.pushTouch(0, {from.x, from.y + dy * static_cast<float>(i) / static_cast<float>(frames)},
                                    TouchPhase::Moved);
            world().step();
        }
        // Lifts where the last move ended, so the release adds no distance.
        world().input.pushTouch(0, {from.x, from.y + dy}, TouchPhase::Ended);
        world().step();
    }
};

TEST(ScrollView, StartsAtTopAndClampsItsPosition) {
    ListFixture f;
    f.world().step();
    EXPECT_FLOAT_EQ(f.view->scrollRange(), kRange);
    EXPECT_NEAR(f.view->normalizedPosition(), 1.0f, 1e-5f);
    struct Case {
        float set, expect;
    };
    for (const Case c :
         {Case{0.0f, 0.0f}, Case{0.5f, 0.5f}, Case{1.204f, 1.0f}, Case{-0.088f, 0.0f}, Case{0.932f, 0.932f}}) {
        // The new position can be read at once, without a step; only the callback waits for one.
        f.view->setNormalizedPosition(c.set);
        EXPECT_NEAR(f.view->normalizedPosition(), c.expect, 1e-4f) << c.set;
    }
}

TEST(ScrollView, ReportsChangesOncePerFrame) {
    ListFixture f;
    f.world().step();
    // Drops whatever the first frame may have reported, so that only the changes below are
    // counted.
    f.reported.clear();
    f.view->setNormalizedPosition(0.25f);
    f.view->setNormalizedPosition(0.5f);
    EXPECT_TRUE(f.reported.empty());  // heard in the next update
    f.world().step();
    ASSERT_EQ(f.reported.size(), 1u);
    EXPECT_NEAR(f.reported[0], 0.5f, 1e-4f);
    f.world().step(3);
    EXPECT_EQ(f.reported.size(), 1u);  // no change, no call
}

TEST(ScrollView, DragMovesContentWithTheFingerAndClamps) {
    ListFixture f;
    // Without this the content could glide on after the finger lifts and spoil the exact
    // distances.
    f.view->inertia = false;
    f.world().step();
    f.drag(kCentre, 300, 10);
    // The finger moved 300 pixels up in steps of 30; the first step (past dragThreshold) only starts the drag.
    ASSERT_LT(f.view->dragThreshold, 30.0f);
    const float moved = 300 - 30;
    // 270 of 1200 units were travelled, which leaves the position at 0.775.
    EXPECT_NEAR(f.view->normalizedPosition(), 1.0f - moved / kRange, 2e-3f);
    // Steps of 180, less the first, ask for 1620 units where only 930 are left, so the view stops
    // at the bottom. The drag back asks for 2700 of 1200 and stops at the top.
    f.drag(kCentre, 1800, 10);
    EXPECT_NEAR(f.view->normalizedPosition(), 0.0f, 1e-5f);
    f.drag(kCentre, -3000, 10);
    EXPECT_NEAR(f.view->normalizedPosition(), 1.0f, 1e-5f);
}

TEST(ScrollView, FlingGlidesAndDeceleratesToRest) {
    ListFixture f;
    f.world().step();
    f.drag(kCentre, 240, 4);  // a fast flick upwards
    const float v0 = f.view->velocity();
    ASSERT_GT(v0, 100.0f);
    float prevPos = f.view->normalizedPosition();
    float prevSpeed = v0;
    int frames = 0;
    // The limit of 600 frames, ten seconds, turns a glide that never ends into a failed check
    // instead of a hanging test.
    while (f.view->velocity() != 0 && frames < 600) {
        f.world().step();
        ++frames;
        EXPECT_LE(f.view->normalizedPosition(), prevPos + 1e-6f);     // keeps moving the same way
        EXPECT_LE(std::fabs(f.view->velocity()), prevSpeed + 1e-3f);  // never speeds up
        prevPos = f.view->normalizedPosition();
        prevSpeed = std::fabs(f.view->velocity());
    }
    EXPECT_LT(frames, 600) << "the glide never came to rest";
    EXPECT_GE(f.view->normalizedPosition(), 0.0f);
    const float rest = f.view->normalizedPosition();
    f.world().step(10);
    EXPECT_FLOAT_EQ(f.view->normalizedPosition(), rest);
}

TEST(ScrollView, FlingStopsAtTheEnd) {
    ListFixture f;
    f.world().step();
    f.view->setNormalizedPosition(0.05f);
    f.world().step();
    // Position 0.05 is 60 units from the end. At 60 steps a second this speed covers about 83
    // units in one step, so five steps are plenty to reach it. The velocity must then be exactly
    // 0, not just small.
    f.view->setVelocity(5000);
    f.world().step(5);
    EXPECT_NEAR(f.view->normalizedPosition(), 0.0f, 1e-5f);
    EXPECT_EQ(f.view->velocity(), 0.0f);
}

TEST(ScrollView, TapPressesAButtonButADragDoesNot) {
    ListFixture f;
    f.world().step();
    const Vec2 onButton{540, 960 + 400 - 100};
    test::tap(f.world(), onButton);
    EXPECT_EQ(f.clicks, 1);
    // The drag starts on the button, yet must not count as a click; the last check shows that the
    // list took it and moved.
    f.drag(onButton, 200, 8);
    EXPECT_EQ(f.clicks, 1);
    EXPECT_LT(f.view->normalizedPosition(), 1.0f);
}

TEST(ScrollView, ContentOutsideTheViewportTakesNoTouch) {
    ListFixture f;
    f.world().step();
    // Scrolled 200 units down, the button lies just above the viewport, masked away but on the screen.
    f.view->setNormalizedPosition(1.0f - 200.0f / kRange);
    f.world().step();
    const Vec3 buttonScreen = f.button->node()->position();
    // The button moved from y 1260 to 1460. Being above 1410 puts even its lower edge, 50 units
    // down, past the viewport's top at 1360. The next check keeps it on the screen, so that the
    // mask alone can explain a missed tap.
    ASSERT_GT(buttonScreen.y, 960 + 400 + 50);
    ASSERT_LT(buttonScreen.y, 1920);
    test::tap(f.world(), buttonScreen.xy());
    EXPECT_EQ(f.clicks, 0);
}

}  // namespace
}  // namespace nv

namespace nv {
namespace {

TEST(ScrollView, CopyScrollsItsOwnContent) {
    ListFixture f;
    f.world().step();
    Node* original = f.view->node();
    Node* copy = f.world().instantiate(*original, original->parent());
    auto* cv = copy->getComponent<ScrollView>();
    ASSERT_NE(cv, nullptr);
    // The reference to the content has to follow the copy to its own child. If it still named the
    // original's content, moving the copy would scroll the original as well.
    EXPECT_EQ(cv->content.get(), copy->child(0));
    cv->setNormalizedPosition(0);
    EXPECT_NEAR(cv->normalizedPosition(), 0.0f, 1e-5f);
    EXPECT_NEAR(f.view->normalizedPosition(), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace nv
