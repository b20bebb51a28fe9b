#include "field/bottomwall_sc.hpp"

#include <string>

#include "engine/core/prefs.hpp"
#include "engine/core/tween_manager.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/gfx/text.hpp"
#include "field/ball_script.hpp"
#include "field/shoot_sc.hpp"
#include "game/game_controller.hpp"

namespace nv {

void bottomwallSc::start() {
    if (!bottomwall && sprite) startFade = sprite->color.a;
}

void bottomwallSc::onCollisionEnter(const Collision& c) {
    if (!bottomwall) {
        if (sprite && sprite->color.a == startFade) startRoutine(fadeWall());
        return;
    }
    if (!c.node || !c.node->compareTag("ball")) return;
    auto* ball = c.node->getComponent<ballScript>();
    if (!ball) return;
    if (prefs().getInt("sekentop") == 1 && ball->health > 0) {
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
    if (ballsHitPosition == Vec2{0, 0}) {
        ballsHitPosition = {b->position().x, mainBall->position().y};
        tweens().moveX(mainBall, ballsHitPosition.x, 0);
    }
    if (shoot->ballCountText) shoot->ballCountText->node()->setActive(true);
    tweens().moveX(b, ballsHitPosition.x, 0.2f);
    if (GameController::instance) GameController::instance->toplariCekStart({ball}, ballsHitPosition, true, {0, 0});
    startRoutine(waitandsetFalse(b));
    ++shoot->destroyedcount;
    shoot->setBallCountText(shoot->destroyedcount);
    shoot->controllCanShoot();
}

Routine bottomwallSc::waitandsetFalse(NodeRef ball) {
    co_await wait(0.2f);
    if (Node* b = ball.get()) b->setActive(false);
}

Routine bottomwallSc::fadeWall() {
    SpriteRenderer* s = sprite;
    if (!s) co_return;
    NodeRef owner = s->node();
    tweens().tweenFloat(owner, [s] { return s->color.a; }, [s](float a) { s->color.a = a; }, 1.0f, 0.1f);
    co_await wait(0.22f);
    if (owner && sprite && sprite->color.a == 1.0f)
        tweens().tweenFloat(owner, [s] { return s->color.a; }, [s](float a) { s->color.a = a; }, startFade, 0.05f);
}

}  // namespace nv
