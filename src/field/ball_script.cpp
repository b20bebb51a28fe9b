/*
 * Sets the body's minimum bounce angle on waking, keeps layers 2 and 8 from colliding once
 * started, and adds the same torque at each collision if there is a body.
 */
#include "field/ball_script.hpp"

#include "engine/core/physics_system.hpp"
#include "engine/core/rigidbody_2d.hpp"
#include "engine/core/world.hpp"

namespace nv {

void ballScript::awake() {
    rb = getComponent<Rigidbody2D>();
    if (rb) rb->setMinBounceAngle(kMinBounceDegrees);
}

void ballScript::start() {
    if (PhysicsSystem* physics = PhysicsSystem::of(world())) physics->ignoreLayerCollision(2, 8);
    rb = getComponent<Rigidbody2D>();
}

void ballScript::onCollisionEnter(const Collision&) {
    if (rb) rb->addTorque(kSpinTorque, ForceMode::Force);
}

}  // namespace nv
