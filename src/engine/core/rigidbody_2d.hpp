#pragma once
// A node's physics body: a ball flying under the solver (dynamic), or a body
// its node moves (kinematic, static). Settings made while the node is inactive
// are kept and applied when it is enabled again.
#include "engine/core/behaviour.hpp"
#include "engine/core/physics_types.hpp"

namespace nv {

class PhysicsSystem;
class Collider2D;

/// How addForce and addTorque act: over the next step (Force) or at once (Impulse).
enum class ForceMode : uint8_t { Force, Impulse };

class Rigidbody2D : public BehaviourOf<Rigidbody2D> {
public:
    Rigidbody2D() = default;
    explicit Rigidbody2D(BodyType type) : type_(type) {}
    /// A copy for instantiate(): the settings, and the original's motion when it is live.
    Rigidbody2D(const Rigidbody2D& o);

    /// Registers the body with the world's physics.
    void onEnable() override;
    /// Leaves the world's physics; the motion is kept for the next enable.
    void onDisable() override;

    /// Dynamic (the default), kinematic or static.
    BodyType bodyType() const { return type_; }
    /// Changes the body's type; a dynamic body flies with exactly one circle collider on its node.
    void setBodyType(BodyType type);
    /// True for a kinematic body.
    bool isKinematic() const { return type_ == BodyType::Kinematic; }
    /// True unless switched off with setSimulated(false).
    bool simulated() const { return simulated_; }
    /// A body that is not simulated neither moves nor touches anything.
    void setSimulated(bool simulated);
    /// The mass, 1 unless set.
    float mass() const { return mass_; }
    /// Sets the mass; values that are not positive are refused with a log line.
    void setMass(float mass);
    /// How fast the spin dies away, per second.
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    /// After each bounce the body flies at least this many degrees (0 to 45) from the horizontal, at the same
    /// speed and to the same side; 0, the default, lets it fly as flat as the bounce sends it.
    float minBounceAngle() const { return minBounceAngle_; }
    void setMinBounceAngle(float degrees);

    /// The velocity in world units per second.
    Vec2 velocity() const;
    /// Sets the velocity now; a non-finite one is refused with a log line.
    void setVelocity(Vec2 v);
    /// The spin in degrees per second, counter-clockwise.
    float angularVelocity() const;
    /// Sets the spin now.
    void setAngularVelocity(float degPerSecond);
    /// Force: the velocity grows by f * step / mass at the next step; Impulse: by f / mass now.
    void addForce(Vec2 f, ForceMode mode = ForceMode::Force);
    /// Force: the spin grows by torque * step / inertia at the next step; Impulse: by torque / inertia now.
    void addTorque(float torque, ForceMode mode = ForceMode::Force);
    /// The body's world position as the solver has it (the node's, between steps).
    Vec2 position() const;

    /// The solver's id while enabled, null otherwise.
    BodyId id() const { return body_; }

private:
    friend class PhysicsSystem;
    PhysicsSystem* system_ = nullptr;
    BodyId body_{};
    Collider2D* circle_ = nullptr;  // while registered and flying: the node's collider that the solver took
    int slot_ = -1;                 // index in the system's list
    int placedSlot_ = -1;           // index in the system's list of bodies that are not dynamic, while in it
    BodyType type_ = BodyType::Dynamic;
    bool simulated_ = true;
    float mass_ = 1;
    float angularDrag_ = 0.05f;
    float minBounceAngle_ = 0;
    Vec2 velocity_{};
    float angularVelocity_ = 0;
    // Written by the physics thread that flies the body, apart from what the game's thread reads in contacts.
    alignas(64) Vec2 lastPosition_{};  // the node's world position as last synced
    float lastRotation_ = 0;
};

}  // namespace nv
