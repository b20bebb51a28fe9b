/*
 * Ties a collider component to the physics of its node's world. Enabling adds it there and
 * disabling removes it, while setters store their values first and pass them on only when
 * `system_` is set. So a collider can be configured before it is enabled.
 */
#include "engine/core/collider_2d.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/node.hpp"
#include "engine/core/physics_system.hpp"
#include "engine/core/rigidbody_2d.hpp"

namespace nv {

// Copies settings only: registration fields keep their defaults, so the copy belongs to no system.
Collider2D::Collider2D(const Collider2D& o)
    : Behaviour(o), trigger_(o.trigger_), offset_(o.offset_), bounciness_(o.bounciness_), friction_(o.friction_) {}

void Collider2D::onEnable() {
    if (Node* n = node(); n && n->world())
        if (PhysicsSystem* s = PhysicsSystem::of(*n->world())) s->add(*this);
}

void Collider2D::onDisable() {
    if (system_) system_->remove(*this);
}

void Collider2D::setTrigger(bool trigger) {
    if (trigger == trigger_) return;
    trigger_ = trigger;
    if (system_) system_->solver().setTrigger(id_, trigger);
}

void Collider2D::setOffset(Vec2 offset) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) return;
    offset_ = offset;
    shapeChanged();
}

void Collider2D::setMaterial(float bounciness, float friction) {
    // Bounciness 1.4 becomes 1, while friction has no upper bound. A NaN or infinity falls back to
    // the default.
    bounciness_ = std::isfinite(bounciness) ? std::clamp(bounciness, 0.0f, 1.0f) : 1.0f;
    friction_ = std::isfinite(friction) ? std::max(0.0f, friction) : 0.0f;
    if (system_) system_->solver().setMaterial(id_, bounciness_, friction_);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    if (system_) return body_;
    Rigidbody2D* rb = node() ? node()->getComponent<Rigidbody2D>() : nullptr;
    return rb && !rb->id().isNull() ? rb : nullptr;
}

void Collider2D::shapeChanged() {
    if (system_) system_->rebuild(*this);
}

}  // namespace nv
