#include "field/ad_ballscript.hpp"

#include "engine/core/log.hpp"
#include "engine/core/rigidbody_2d.hpp"
#include "engine/core/tween_manager.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/gfx/widget_tweens.hpp"
#include "field/shoot_sc.hpp"

namespace nv {

void adBallscript::bindParts() {
    rb = getComponent<Rigidbody2D>();
    sprite = getComponent<SpriteRenderer>();
}

void adBallscript::awake() { bindParts(); }

void adBallscript::startMove() {
    if (!rb) bindParts();
    if (!ShootSc::instance) {
        logWarning("a waypoint ball has no launcher to take its waypoints from");
        return;
    }
    startRoutine(followWaypoints(ShootSc::instance));
}

Routine adBallscript::followWaypoints(Handle<ShootSc> launcher) {
    for (size_t i = 0; canMove; ++i) {
        ShootSc* shoot = launcher.get();
        if (!shoot || i >= shoot->Waypoints3.size()) co_return;
        // Each move starts where the one before ends, so the waypoints are reached in order even
        // when a frame's rounding lets the next one start a moment early.
        move_.kill(true);
        const Vec3 to = shoot->node()->transformPoint(shoot->Waypoints3[i]);
        move_ = tweens().move(node(), {to.x, to.y, node()->position().z}, kStepSeconds).setEase(Ease::Linear);
        co_await wait(kStepSeconds);
    }
}

void adBallscript::stopMove() {
    canMove = false;
    // The image fades with its halo, so nothing of the ball is left glowing.
    for (SpriteRenderer* s : node()->getComponentsInChildren<SpriteRenderer>(true))
        widget_tweens::fade(tweens(), s, 0, kFadeSeconds);
}

}  // namespace nv
