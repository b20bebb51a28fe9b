#pragma once
// Plays volleys in the real game scene the way a finger does: down, a move and
// up on a point along the aim, then frames until the volley is settled.
#include "engine/core/camera.hpp"
#include "engine/core/input.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/core/world.hpp"
#include "field/aiming.hpp"
#include "field/shoot_sc.hpp"
#include "game/game_controller.hpp"

namespace nv::test {

/// Steps until the player may aim (launcher ready, aim enabled, the game not over); false after `maxFrames`.
inline bool waitUntilAimable(World& w, int maxFrames = 240) {
    for (int i = 0; i < maxFrames; ++i) {
        const GameController* gc = GameController::instance;
        if (gc && !gc->isgameend() && ShootSc::instance->canShoot && Aiming::instance->canTouch) return true;
        w.step();
    }
    return false;
}

/// Releases one volley along `direction` and steps until it is settled (the launcher may shoot again) or the
/// game has ended, then lets the rows finish sliding. False when no volley left or it never settled.
inline bool playVolley(World& w, Vec2 direction = {0, 1}, int maxFrames = 60 * 120) {
    if (!waitUntilAimable(w)) return false;
    ShootSc* s = ShootSc::instance;
    const Vec3 launch = s->node()->position();
    const Vec2 d = direction.normalized();
    const Vec2 at = w.mainCamera->worldToScreenPoint({launch.x + d.x * 20, launch.y + d.y * 20, 0}).xy();
    for (const TouchPhase phase : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}) {
        w.input.pushTouch(0, at, phase);
        w.step();
    }
    w.step();
    if (s->canShoot) return false;
    for (int i = 0; i < maxFrames; ++i) {
        w.step();
        if (ShootSc::instance->canShoot || GameController::instance->isgameend()) {
            w.step(40);  // the 0.5 s slide
            return true;
        }
    }
    return false;
}

/// Presses the interface button on `target` with a finger: down on its centre, up one frame later.
inline void press(World& w, Node* target) {
    const Rect r = RectTransform::of(target)->worldRect();
    const Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    w.input.pushTouch(0, centre, TouchPhase::Began);
    w.step();
    w.input.pushTouch(0, centre, TouchPhase::Ended);
    w.step(2);
}

}  // namespace nv::test
