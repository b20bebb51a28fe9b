/*
 * One collision handler serves two kinds of wall. The floor takes in balls through collectBall(),
 * which slides them to a common landing point, counts them and lets the launcher check whether it
 * may shoot again. The other walls only start a flash, which update() then plays from a clock,
 * first up to full light and then back to the rest alpha.
 */
#include "field/bottomwall_sc.hpp"

#include <string>

#include "engine/core/prefs.hpp"
#include "engine/core/tween_manager.hpp"
#include "engine/core/tween_types.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/gfx/text.hpp"
#include "field/ball_script.hpp"
#include "field/shoot_sc.hpp"
#include "services/pref_keys.hpp"

namespace nv {

void bottomwallSc::start() {
    if (!bottomwall && sprite) startFade = sprite->color.a;
}

void bottomwallSc::onCollisionEnter(const Collision& c) {
    if (!bottomwall) {
        // Hits in the frame of the first one find the alpha unchanged yet: the clock tells them apart.
        if (sprite && sprite->color.a == startFade && !flashing()) fadeWall();
        return;
    }
    if (!c.node || !c.node->compareTag("ball")) return;
    auto* ball = c.node->getComponent<ballScript>();
    if (!ball) return;
    // The spare bounce is spent here: health drops to 0, the ball's last child is hidden and the
    // ball stays in play, so its next floor hit collects it.
    if (prefs().getInt(key::sekentop) == 1 && ball->health > 0) {
        ball->health = 0;
        if (c.node->childCount() > 0) c.node->child(c.node->childCount() - 1)->setActive(false);
        return;
    }
    collectBall(ball);
}

void bottomwallSc::collectBall(ballScript* ball) {
    ShootSc* shoot = shootsc ? shootsc : ShootSc::instance;
    if (!shoot || !ball) return;
    Node* mainBall = shoot->node();
    Node* b = ball->node();
    // (0, 0) means that no ball has landed yet, so a later volley gets a new point only after a
    // reset to it. The height comes from the launcher, which moves to the point at once.
    if (ballsHitPosition == Vec2{0, 0}) {
        ballsHitPosition = {b->position().x, mainBall->position().y};
        tweens().moveX(mainBall, ballsHitPosition.x, 0);
    }
    if (shoot->ballCountText) shoot->ballCountText->node()->setActive(true);
    tweens().moveX(b, ballsHitPosition.x, 0.2f);
    shoot->signals.ballLanded.emit(ball, ballsHitPosition);
    // The wait is as long as the slide above, so the ball hides when it arrives.
    startRoutine(waitandsetFalse(b));
    ++shoot->destroyedcount;
    shoot->setBallCountText(shoot->destroyedcount);
    shoot->controllCanShoot();
}

Routine bottomwallSc::waitandsetFalse(NodeRef ball) {
    co_await wait(0.2f);
    if (Node* b = ball.get()) b->setActive(false);
}

void bottomwallSc::fadeWall() {
    flashClock_ = 0;
    flashFrom_ = sprite->color.a;
    fallFrom_ = -1;
}

void bottomwallSc::update() {
    if (!flashing()) return;
    if (!sprite) {
        flashClock_ = -1;
        return;
    }
    flashClock_ += time().deltaTime;
    float& a = sprite->color.a;
    if (fallFrom_ < 0) {
        const float k = easeProgress(Ease::OutQuad, flashClock_ / kFlashRise);
        a = k >= 1 ? 1.0f : lerp(flashFrom_, 1.0f, k);
        // The small tolerance absorbs rounding in the summed frame times, so the hold does not run
        // one frame too long.
        if (flashClock_ + 1e-5f < kFlashHold) return;
        // Only a light that is fully up fades back, as the tween of the rise would have left it.
        if (a != 1.0f) {
            flashClock_ = -1;
            return;
        }
        // The fall is timed from this frame, not from kFlashHold, so a late frame still starts it
        // at full light.
        fallFrom_ = flashClock_;
    }
    const float t = (flashClock_ - fallFrom_) / kFlashFall;
    // Exactly the rest alpha at the end: the next hit compares against it.
    a = t >= 1 ? startFade : lerp(1.0f, startFade, easeProgress(Ease::OutQuad, t));
    if (t >= 1) flashClock_ = -1;
}

}  // namespace nv
