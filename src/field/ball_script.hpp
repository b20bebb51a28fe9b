#pragma once
// A pooled ball: a physics body that spins on contact and carries the one
// floor bounce of the bouncing-ball power-up.
#include "engine/core/behaviour.hpp"

namespace nv {

class Rigidbody2D;

class ballScript : public BehaviourOf<ballScript> {
public:
    static constexpr float kSpinTorque = 10.0f;
    /// After every bounce a ball flies at least this far from the horizontal: a nearly flat ball would
    /// cross from wall to wall for a minute. The aim's bounce mark follows the same rule.
    static constexpr float kMinBounceDegrees = 3.0f;
    Rigidbody2D* rb = nullptr;
    int health = 0;  ///< 1 while a bouncing ball still has its floor bounce

    ballScript() = default;
    ballScript(const ballScript& o) : BehaviourOf(o), health(o.health) {}

    void awake() override;
    void start() override;
    void onCollisionEnter(const Collision& c) override;
};

}  // namespace nv
