/*
 * Fires a real volley by touch in the game scene and checks that the balls in flight carry the
 * chosen skin's colour. Each flying ball is checked twice, on its sprite's colour and on the pixel
 * drawn at its centre. The world has to be aimable before the touches and drawn offscreen before
 * pixels are read.
 */
#include <gtest/gtest.h>

#include "app_world.hpp"
#include "economy/ball_skins.hpp"
#include "engine/core/camera.hpp"
#include "engine/gfx/offscreen.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "field/shoot_sc.hpp"
#include "services/pref_keys.hpp"
#include "volley.hpp"

namespace nv {
namespace {

// Sum of the three channel differences, 0 to 765; 0xff0000 against black gives 255.
int channelDistance(uint32_t pixel, Color c) {
    const int r = static_cast<int>(pixel >> 16 & 0xff), g = static_cast<int>(pixel >> 8 & 0xff),
              b = static_cast<int>(pixel & 0xff);
    return std::abs(r - static_cast<int>(c.r * 255)) + std::abs(g - static_cast<int>(c.g * 255)) +
           std::abs(b - static_cast<int>(c.b * 255));
}

TEST(BallSkinVolley, TheChosenSkinIsDrawnOnEveryBallOfAVolley) {
    constexpr int kSkin = 2;  // a plain red ball, far from the field's blues
    auto app = test::makeAppWorld(
        {.firstScene = 2, .prefs = {{key::level, 5}, {key::activeLevel, 3}, {key::currentBall, kSkin}}});
    World& w = *app;
    ASSERT_TRUE(test::waitUntilAimable(w));
    ShootSc* s = ShootSc::instance;
    const Color body = BallSkins::of(kSkin).body;
    auto* main = s->getComponent<SpriteRenderer>();
    EXPECT_EQ(main->color, body) << "the main ball wears the skin too";

    const Vec3 launch = s->node()->position();
    const Vec2 at = w.mainCamera->worldToScreenPoint({launch.x - 6, launch.y + 20, 0}).xy();
    for (const TouchPhase phase : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}) {
        w.input.pushTouch(0, at, phase);
        w.step();
    }
    // Time for some balls to leave the launch point while they are still flying.
    w.step(12);
    Offscreen off(w.screen.width, w.screen.height);
    ASSERT_TRUE(off.ok());
    off.draw(w);
    int flying = 0;
    for (const NodeRef& r : s->ballList) {
        Node* ball = r.get();
        if (!ball || !ball->activeInHierarchy()) continue;
        ++flying;
        EXPECT_EQ(ball->find("disc")->getComponent<SpriteRenderer>()->color, body);
        const Vec3 p = w.mainCamera->worldToScreenPoint(ball->position());
        // Pixel rows count down from the top and screen y counts up, hence the flip: y 0 reads row
        // height - 1.
        const uint32_t px = off.pixel(static_cast<int>(p.x), w.screen.height - 1 - static_cast<int>(p.y));
        EXPECT_LT(channelDistance(px, body), 90) << "the ball's centre is drawn in the skin's colour";
    }
    // Without a ball in flight the loop would check nothing and still pass.
    EXPECT_GT(flying, 0);
}

}  // namespace
}  // namespace nv
