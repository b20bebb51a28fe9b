/*
 * Sends touches at chosen screen points into small scenes and counts the clicks that come out, to
 * pin down which button a press belongs to. Each scene is built inside the GfxScene constructor,
 * so the pointers filled by the build callback can be used as soon as it returns. Listeners write
 * to counters in the test body, which must stay alive while touches are stepped. A tap takes two
 * frames, down in one and up in the next, and the counters are read after it.
 */
#include <gtest/gtest.h>

#include "engine/gfx/button.hpp"
#include "engine/gfx/dim_background.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/text.hpp"
#include "gfx_test_scene.hpp"

namespace nv {
namespace {

// Screen centre of the 1080 x 1920 test screen, where the buttons sit.
constexpr Vec2 kCentre{540, 960};

// Declared before the GfxScene in each test, so the counters outlive the scene whose listeners
// point at them.
struct Buttons {
    Node* canvas = nullptr;
    Button* lower = nullptr;
    Button* upper = nullptr;
    int lowerClicks = 0;
    int upperClicks = 0;
};

// The listener copies the pointer and writes through it, so the counter must outlive the button.
// No targetGraphic is set here; the button tints the Image on its own node, which the
// disabled-button test relies on.
Button* makeButton(Node* parent, const std::string& name, Vec2 size, int* clicks) {
    Node* n = test::makeRect(parent, name, size);
    n->addComponent<Image>();
    auto* b = n->addComponent<Button>();
    b->onClick.add([clicks] { ++*clicks; });
    return b;
}

TEST(Button, PressOnEnabledButtonFiresOnce) {
    Buttons b;
    test::GfxScene s([&](Scene& sc, World&) {
        b.canvas = test::makeCanvas(sc);
        b.lower = makeButton(b.canvas, "Button", {300, 120}, &b.lowerClicks);
    });
    s.world.step();
    s.world.input.pushTouch(0, kCentre, TouchPhase::Began);
    s.world.step(3);  // held down for a few frames
    // Three frames of holding make a press but no click; the click belongs to the release.
    EXPECT_TRUE(b.lower->isPressed());
    EXPECT_EQ(b.lowerClicks, 0);
    s.world.input.pushTouch(0, kCentre, TouchPhase::Ended);
    s.world.step(3);
    EXPECT_EQ(b.lowerClicks, 1);
    EXPECT_FALSE(b.lower->isPressed());
}

struct TouchCase {
    const char* name;
    Vec2 down, up;
    int clicks;
};

class ButtonTouches : public ::testing::TestWithParam<TouchCase> {};

TEST_P(ButtonTouches, PressNeedsDownAndUpInside) {
    const TouchCase c = GetParam();
    Buttons b;
    test::GfxScene s([&](Scene& sc, World&) {
        b.canvas = test::makeCanvas(sc);
        b.lower = makeButton(b.canvas, "Button", {300, 120}, &b.lowerClicks);
    });
    s.world.step();
    test::tap(s.world, c.down, c.up);
    EXPECT_EQ(b.lowerClicks, c.clicks) << c.name;
}

// A 300 x 120 button at the centre covers x 390 to 690 and y 900 to 1020. The edge case goes down
// at (689, 1019) and up at (391, 901), one pixel inside opposite corners, so moving within the
// button keeps the click.
INSTANTIATE_TEST_SUITE_P(Cases, ButtonTouches,
                         ::testing::Values(TouchCase{"inside", kCentre, kCentre, 1},
                                           TouchCase{"edge", {540 + 149, 960 + 59}, {540 - 149, 960 - 59}, 1},
                                           TouchCase{"slid off", kCentre, {540, 1400}, 0},
                                           TouchCase{"slid on", {540, 1400}, kCentre, 0},
                                           TouchCase{"outside", {100, 100}, {100, 100}, 0}));

TEST(Button, CoveredByDisabledButtonGetsNoPress) {
    Buttons b;
    test::GfxScene s([&](Scene& sc, World&) {
        b.canvas = test::makeCanvas(sc);
        b.lower = makeButton(b.canvas, "Lower", {300, 120}, &b.lowerClicks);
        // The later sibling lies on top. It covers x 440 to 640, which leaves a strip of the lower
        // button free on both sides.
        b.upper = makeButton(b.canvas, "Upper", {200, 80}, &b.upperClicks);
    });
    b.upper->setInteractable(false);
    s.world.step();
    test::tap(s.world, kCentre);
    // A disabled button still stops the touch, so the press does not fall through to the one
    // beneath.
    EXPECT_EQ(b.lowerClicks, 0);
    EXPECT_EQ(b.upperClicks, 0);
    // The disabled button shows the grey of a disabled control.
    const Color grey = b.upper->getComponent<Image>()->drawnColor();
    EXPECT_FLOAT_EQ(grey.r, 0.5f);
    EXPECT_FLOAT_EQ(grey.a, 1.0f);
    // Outside the upper button but inside the lower one, the lower one is pressed.
    test::tap(s.world, {540 + 130, 960});
    // The tap at x = 670 is past the upper button's edge at 640 but short of the lower one's at
    // 690.
    EXPECT_EQ(b.lowerClicks, 1);
    // Enabled again, the upper one takes the press.
    b.upper->setInteractable(true);
    test::tap(s.world, kCentre);
    EXPECT_EQ(b.upperClicks, 1);
    // Still 1 from the tap at x = 670; the centre tap went to the upper button alone.
    EXPECT_EQ(b.lowerClicks, 1);
}

TEST(Button, OverlayBackgroundBlocksButtonsUnderIt) {
    Buttons b;
    Node* dim = nullptr;
    test::GfxScene s([&](Scene& sc, World&) {
        b.canvas = test::makeCanvas(sc);
        b.lower = makeButton(b.canvas, "Play", {300, 120}, &b.lowerClicks);
        dim = createDimBackground(b.canvas);
        // Created after the button, so it lies above it, but hidden until the first frame has run.
        dim->setActive(false);
    });
    s.world.step();
    dim->setActive(true);
    // No frame runs between showing the background and the touch, so it has to block from the very
    // next step.
    test::tap(s.world, kCentre);
    EXPECT_EQ(b.lowerClicks, 0);
    dim->setActive(false);
    test::tap(s.world, kCentre);
    EXPECT_EQ(b.lowerClicks, 1);
}

TEST(Button, OverlayOnHigherCanvasBlocks) {
    Buttons b;
    Node* overlayCanvas = nullptr;
    test::GfxScene s([&](Scene& sc, World&) {
        // The overlay canvas comes first in the hierarchy but sorts above.
        overlayCanvas = test::makeCanvas(sc, 10, "Overlay");
        createDimBackground(overlayCanvas);
        b.canvas = test::makeCanvas(sc, 0);
        b.lower = makeButton(b.canvas, "Play", {300, 120}, &b.lowerClicks);
    });
    s.world.step();
    test::tap(s.world, kCentre);
    // If hierarchy order alone decided, the button's canvas would be on top and this would count
    // 1.
    EXPECT_EQ(b.lowerClicks, 0);
    overlayCanvas->setActive(false);
    test::tap(s.world, kCentre);
    EXPECT_EQ(b.lowerClicks, 1);
}

TEST(Button, LabelInsideButtonPassesThePressOn) {
    Buttons b;
    test::GfxScene s([&](Scene& sc, World&) {
        b.canvas = test::makeCanvas(sc);
        b.lower = makeButton(b.canvas, "Next", {300, 120}, &b.lowerClicks);
        // The label fills the whole button and accepts touches itself, so the touch lands on the
        // label and must reach the Button on its parent.
        Node* label = test::makeRect(b.lower->node(), "Label", {300, 120});
        label->addComponent<Text>("NEXT")->raycastTarget = true;
    });
    s.world.step();
    test::tap(s.world, kCentre);
    EXPECT_EQ(b.lowerClicks, 1);
}

TEST(Button, ListenersCanBeReplaced) {
    Buttons b;
    test::GfxScene s([&](Scene& sc, World&) {
        b.canvas = test::makeCanvas(sc);
        b.lower = makeButton(b.canvas, "Level", {300, 120}, &b.lowerClicks);
    });
    s.world.step();
    int other = 0;
    b.lower->onClick.removeAllListeners();
    b.lower->onClick.add([&other] { ++other; });
    test::tap(s.world, kCentre);
    EXPECT_EQ(b.lowerClicks, 0);
    EXPECT_EQ(other, 1);
}

TEST(Button, ScreenPositionsFollowTheCanvasScale) {
    // On a 540 x 960 screen the canvas halves everything: a button 200 units right of the centre is 100 pixels right.
    int clicks = 0;
    test::GfxScene s(
        [&](Scene& sc, World&) {
            Node* canvas = test::makeCanvas(sc);
            Node* n = test::makeRect(canvas, "B", {100, 100}, {200, 0});
            n->addComponent<Image>();
            n->addComponent<Button>()->onClick.add([&clicks] { ++clicks; });
        },
        540, 960);
    s.world.step();
    // The 100-unit button is 50 pixels wide here, from x = 345 to 395, and this tap hits its
    // middle at 370.
    test::tap(s.world, {270 + 100, 480});
    EXPECT_EQ(clicks, 1);
    // x = 470 is where the button would sit if its offset were not scaled.
    test::tap(s.world, {270 + 200, 480});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace nv

namespace nv {
namespace {

TEST(Button, CopyTintsItsOwnChildGraphicAndKeepsListeners) {
    Button* original = nullptr;
    Node* copy = nullptr;
    int clicks = 0;
    test::GfxScene s([&](Scene& sc, World& w) {
        Node* canvas = test::makeCanvas(sc);
        Node* n = test::makeRect(canvas, "Template", {300, 120}, {0, 300});
        Node* bg = test::makeRect(n, "Background", {300, 120});
        bg->addComponent<Image>();
        original = n->addComponent<Button>();
        // The button's own node has no Image, so the graphic to tint is named through a handle to
        // the child.
        original->targetGraphic = Handle<Renderable>(bg->getComponent<Image>());
        original->onClick.add([&clicks] { ++clicks; });
        copy = w.instantiate(*n, canvas);
        // Moved 600 units below the template, so the two buttons do not overlap and a tap can hit
        // just one.
        copy->getComponent<RectTransform>()->setAnchoredPosition({0, -300});
    });
    auto* b = copy->getComponent<Button>();
    b->setInteractable(false);
    // The copy's handle must lead to the copy's own child. If it still led to the template's, the
    // grey would appear on the original instead.
    EXPECT_FLOAT_EQ(copy->child(0)->getComponent<Image>()->drawnColor().r, 0.5f);
    EXPECT_FLOAT_EQ(original->node()->child(0)->getComponent<Image>()->drawnColor().r, 1.0f);
    b->setInteractable(true);
    s.world.step();
    test::tap(s.world, {540, 960 - 300});
    // Both buttons' listeners count into the same variable, so 1 means that the copy kept its
    // listener and that the template did not fire too.
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace nv
