/*
 * Runs widget tweens on a picture and a slider in a small scene and steps the world frame by frame
 * to see them move, end on their exact values and stop when their node is destroyed. The tweens
 * are held by the world's tween manager, so world.step() is what advances them.
 */
#include <gtest/gtest.h>

#include "engine/core/tween_manager.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/slider.hpp"
#include "engine/gfx/widget_tweens.hpp"
#include "gfx_test_scene.hpp"

namespace nv {
namespace {

TEST(WidgetTweens, FadeColourAndSliderValueReachTheirEnds) {
    Image* img = nullptr;
    Slider* bar = nullptr;
    test::GfxScene s([&](Scene& sc, World&) {
        Node* canvas = test::makeCanvas(sc);
        img = test::makeRect(canvas, "Star", {80, 80})->addComponent<Image>();
        bar = test::makeRect(canvas, "Progress", {600, 30})->addComponent<Slider>();
    });
    float heard = -1;
    bar->onValueChanged.add([&heard](float v) { heard = v; });
    widget_tweens::fade(s.world.tweens(), img, 0.0f, 0.5f);
    widget_tweens::sliderValue(s.world.tweens(), bar, 0.75f, 0.3f);
    // Ten frames fall inside the half-second fade; the thirty after them carry both tweens past
    // their ends.
    s.world.step(10);
    EXPECT_GT(img->color.a, 0.0f);
    EXPECT_LT(img->color.a, 1.0f);
    s.world.step(30);
    EXPECT_FLOAT_EQ(img->color.a, 0.0f);
    EXPECT_FLOAT_EQ(bar->value(), 0.75f);
    EXPECT_FLOAT_EQ(heard, 0.75f);
    // The colour tween moves alpha too, so the picture faded to 0 comes back opaque.
    widget_tweens::color(s.world.tweens(), img, Color::hex(0xffc400), 0.2f);
    s.world.step(20);
    EXPECT_FLOAT_EQ(img->color.a, 1.0f);
    EXPECT_NEAR(img->color.r, 1.0f, 1e-5f);
}

TEST(WidgetTweens, EndQuietlyWithTheirNode) {
    Image* img = nullptr;
    test::GfxScene s([&](Scene& sc, World&) {
        img = test::makeRect(test::makeCanvas(sc), "Star", {80, 80})->addComponent<Image>();
    });
    int steps = 0;
    bool completed = false;
    TweenRef fade = widget_tweens::fade(s.world.tweens(), img, 0.0f, 1.0f);
    fade.onUpdate([&steps] { ++steps; });
    fade.onComplete([&completed] { completed = true; });
    // Taken with the fade running; one less at the end means that this tween has left the manager.
    const size_t running = s.world.tweens().activeCount();
    s.world.step(5);
    ASSERT_TRUE(fade.isActive());
    ASSERT_GT(steps, 0);
    s.world.destroy(img->node());
    s.world.step(1);  // the node goes at the end of this frame
    // Read after the node has gone, because the fade may still take a step in the frame that
    // removes it.
    const int stepsWhenGone = steps;
    s.world.step(60);  // past the tween's end; the sanitizer build also sees no access to the destroyed picture
    EXPECT_FALSE(fade.isActive());
    EXPECT_EQ(s.world.tweens().activeCount(), running - 1);
    EXPECT_EQ(steps, stepsWhenGone) << "no step after its node went";
    EXPECT_FALSE(completed) << "an orphaned tween ends without its completion callback";
}

}  // namespace
}  // namespace nv
