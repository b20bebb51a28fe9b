/*
 * Keeps a body's settings on the component and mirrors them into the physics solver while the body
 * is registered. Enabling adds it to the world's physics system and disabling removes it; system_
 * tells the two states apart. Setters store the value first and forward it only when registered,
 * while motion getters ask the solver when they can and fall back to the stored fields.
 */
#include "engine/core/rigidbody_2d.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/physics_system.hpp"

namespace nv {

Rigidbody2D::Rigidbody2D(const Rigidbody2D& o)
    : BehaviourOf(o), type_(o.type_), simulated_(o.simulated_), mass_(o.mass_), angularDrag_(o.angularDrag_),
      minBounceAngle_(o.minBounceAngle_), velocity_(o.velocity_), angularVelocity_(o.angularVelocity_) {
    // A copy of a live body starts with the motion the original has now.
    if (o.system_) {
        // The stored fields hold only what was last set, while the solver changes the motion as
        // the body flies, so the live values replace them.
        velocity_ = o.velocity();
        angularVelocity_ = o.angularVelocity();
    }
}

void Rigidbody2D::onEnable() {
    if (Node* n = node(); n && n->world())
        if (PhysicsSystem* s = PhysicsSystem::of(*n->world())) s->add(*this);
}

void Rigidbody2D::onDisable() {
    if (system_) system_->remove(*this);
}

void Rigidbody2D::setBodyType(BodyType type) {
    if (type == type_) return;
    // Held in a local so that adding the body back does not depend on what remove() leaves in
    // system_.
    PhysicsSystem* s = system_;
    if (s) s->remove(*this);
    type_ = type;
    if (s) s->add(*this);
}

void Rigidbody2D::setSimulated(bool simulated) {
    simulated_ = simulated;
    if (system_) system_->solver().setSimulated(body_, simulated);
}

void Rigidbody2D::setMass(float mass) {
    // Written as a negated comparison so that NaN is refused too, along with zero, negative and
    // infinite masses.
    if (!(mass > 0) || !std::isfinite(mass)) {
        logWarning("physics: mass {} of node '{}' is not positive, keeping {}", mass, node() ? node()->name : "",
                   mass_);
        return;
    }
    mass_ = mass;
    if (system_) system_->solver().setMass(body_, mass);
}

void Rigidbody2D::setAngularDrag(float drag) {
    // A non-finite drag keeps the old value and a negative one becomes 0.
    angularDrag_ = std::isfinite(drag) ? std::max(0.0f, drag) : angularDrag_;
    if (system_) system_->solver().setAngularDamping(body_, angularDrag_);
}

void Rigidbody2D::setMinBounceAngle(float degrees) {
    if (!std::isfinite(degrees)) return;
    // Out-of-range angles are pulled in, not refused: 60 becomes 45 and -5 becomes 0.
    minBounceAngle_ = std::clamp(degrees, 0.0f, 45.0f);
    if (system_) system_->solver().setMinBounceAngle(body_, minBounceAngle_);
}

Vec2 Rigidbody2D::velocity() const { return system_ ? system_->solver().velocity(body_) : velocity_; }

void Rigidbody2D::setVelocity(Vec2 v) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
        logWarning("physics: velocity of node '{}' is not finite, ignored", node() ? node()->name : "");
        return;
    }
    // Stored even without a system, so a velocity set on an inactive body is what velocity()
    // returns until it is enabled.
    velocity_ = v;
    if (system_) system_->solver().setVelocity(body_, v);
}

float Rigidbody2D::angularVelocity() const {
    return system_ ? system_->solver().angularVelocity(body_) : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degPerSecond) {
    if (!std::isfinite(degPerSecond)) return;
    angularVelocity_ = degPerSecond;
    if (system_) system_->solver().setAngularVelocity(body_, degPerSecond);
}

void Rigidbody2D::addForce(Vec2 f, ForceMode mode) {
    if (!system_) return;  // an inactive body takes no pushes
    if (mode == ForceMode::Force)
        system_->solver().addForce(body_, f);
    else
        system_->solver().addImpulse(body_, f);
}

void Rigidbody2D::addTorque(float torque, ForceMode mode) {
    // As with addForce, a torque given to an unregistered body is dropped, not saved for later.
    if (!system_) return;
    if (mode == ForceMode::Force)
        system_->solver().addTorque(body_, torque);
    else
        system_->solver().addAngularImpulse(body_, torque);
}

Vec2 Rigidbody2D::position() const {
    if (system_) return system_->solver().position(body_);
    return node() ? node()->position().xy() : Vec2{};
}

}  // namespace nv
