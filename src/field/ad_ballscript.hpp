#pragma once
// A waypoint ball of the staged show: it takes no push and flies no physics
// flight, but follows the launcher's waypoints one short move after another
// until it is stopped, and then fades out.
#include "engine/core/behaviour.hpp"
#include "engine/core/node_ref.hpp"
#include "engine/core/tween_ref.hpp"

namespace nv {

class Rigidbody2D;
class SpriteRenderer;
class ShootSc;

class adBallscript : public BehaviourOf<adBallscript> {
public:
    static constexpr float kStepSeconds = 0.1f;  ///< game seconds from one waypoint to the next
    static constexpr float kFadeSeconds = 1.0f;

    Rigidbody2D* rb = nullptr;
    SpriteRenderer* sprite = nullptr;
    bool canMove = true;

    adBallscript() = default;
    adBallscript(const adBallscript& o) : BehaviourOf(o) {}  // a copy of a stopped ball moves again

    void awake() override;
    /// Follows the launcher's waypoints in order, converted from its local space, one every kStepSeconds.
    void startMove();
    /// No further waypoint is started; the ball's image fades to nothing over kFadeSeconds.
    void stopMove();

private:
    void bindParts();
    Routine followWaypoints(Handle<ShootSc> launcher);

    TweenRef move_;  // the move to the waypoint reached last
};

}  // namespace nv
