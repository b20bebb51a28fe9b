#pragma once
// A pooled ball: a physics body that spins on contact and carries the one
// floor bounce of the bouncing-ball power-up.
#include "engine/core/behaviour.hpp"

namespace nv {

class Rigidbody2D;

class ballScript : public BehaviourOf<ballScript> {
public:
    static constexpr float kSpinTorque = 10.0f;
    Rigidbody2D* rb = nullptr;
    int health = 0;  ///< 1 while a bouncing ball still has its floor bounce

    ballScript() = default;
    ballScript(const ballScript& o) : BehaviourOf(o), health(o.health) {}

    void awake() override;
    void start() override;
    void onCollisionEnter(const Collision& c) override;
};

}  // namespace nv
