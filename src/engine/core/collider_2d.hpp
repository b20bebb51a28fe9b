#pragma once
// The part a collider component shares whatever its shape: trigger or solid,
// the offset, the material, and its registration with the node's physics.
// The collider's layer is its node's layer.
#include "engine/core/behaviour.hpp"
#include "engine/core/physics_types.hpp"

namespace nv {

class PhysicsSystem;
class Rigidbody2D;

class Collider2D : public Behaviour {
public:
    /// Registers the collider with the world's physics.
    void onEnable() override;
    /// Leaves the world's physics.
    void onDisable() override;

    /// A trigger reports overlaps and never stops a ball.
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);
    /// The shape's centre in the node's local space.
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);
    /// 1 unless set: a ball leaves at the speed it came.
    float bounciness() const { return bounciness_; }
    /// 0 unless set.
    float friction() const { return friction_; }
    /// Bounciness 1 and friction 0 (the defaults) keep a ball's speed exactly.
    void setMaterial(float bounciness, float friction);

    /// The Rigidbody2D of this collider's node while both are enabled, else null (a static collider).
    Rigidbody2D* attachedRigidbody() const;
    /// The solver's id while enabled, null otherwise.
    ColliderId id() const { return id_; }

protected:
    Collider2D() = default;
    Collider2D(const Collider2D& o);
    /// The shape part of the solver's definition: type, radius or size.
    virtual void describeShape(ColliderDef& def) const = 0;
    /// Hands a changed shape to the solver.
    void shapeChanged();

private:
    friend class PhysicsSystem;
    PhysicsSystem* system_ = nullptr;
    Rigidbody2D* body_ = nullptr;  // while registered: the node's body it is on, found once, not per contact
    ColliderId id_{};
    int slot_ = -1;        // index in the system's list
    int placedSlot_ = -1;  // index in the system's list of placed colliders, while in it
    ColliderTransform lastPlacement_{};
    int lastLayer_ = 0;
    bool flying_ = false;  // on a dynamic body
    // Whether the node has behaviours besides its physics components, as of the node's behaviours version.
    uint32_t handlersVersion_ = UINT32_MAX;
    bool hasHandlers_ = true;

    bool trigger_ = false;
    Vec2 offset_{};
    float bounciness_ = 1;
    float friction_ = 0;
};

}  // namespace nv
