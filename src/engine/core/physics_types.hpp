#pragma once
// Plain records of the physics solver: ids, definitions, contact events and
// cast results. The solver knows nothing of nodes; owners keep the ids.
#include <cstdint>

#include "engine/core/math_types.hpp"

namespace nv {

/// Number of collision layers; a layer mask holds bit i for layer i.
constexpr int kPhysicsLayerCount = 32;
constexpr uint32_t kAllLayers = 0xffffffffu;

enum class BodyType : uint8_t { Static, Kinematic, Dynamic };
enum class ShapeType : uint8_t { Circle, Box };

/// A slot index plus a generation, so an id of a destroyed record reads as invalid.
struct BodyId {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    constexpr bool isNull() const { return index == UINT32_MAX; }
    constexpr bool operator==(const BodyId&) const = default;
};

struct ColliderId {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    constexpr bool isNull() const { return index == UINT32_MAX; }
    constexpr bool operator==(const ColliderId&) const = default;
};

/// Where a collider sits in the world: the owner's world position, rotation and scale.
struct ColliderTransform {
    Vec2 position{};
    float rotationDeg = 0;
    Vec2 scale{1, 1};
};

struct BodyDef {
    BodyType type = BodyType::Dynamic;
    Vec2 position{};
    float rotationDeg = 0;
    Vec2 velocity{};
    float angularVelocityDeg = 0;  // degrees per second, counter-clockwise
    float mass = 1;
    float angularDamping = 0.05f;  // per second; lets a spun ball's picture slow down
    float minBounceAngleDeg = 0;   // after a bounce, at least this far from the horizontal (0: any angle)
    bool simulated = true;
    uint64_t userData = 0;
};

struct ColliderDef {
    ShapeType shape = ShapeType::Circle;
    BodyId body{};        // null: a collider of the static world
    Vec2 offset{};        // centre in the collider's local space
    float radius = 0.5f;  // circle, local units (scaled by the larger scale axis)
    Vec2 size{1, 1};      // box, local units
    bool isTrigger = false;
    int layer = 0;
    float bounciness = 1;  // 1 keeps a ball's speed exactly
    float friction = 0;
    ColliderTransform transform{};  // ignored for a dynamic body's collider: it follows the body
    bool enabled = true;
    uint64_t userData = 0;
};

enum class ContactKind : uint8_t { CollisionEnter, TriggerEnter, TriggerStay, TriggerExit };

/// One contact of a step. For a moving ball, A is the ball and B what it touched;
/// for a trigger overlap between two placed colliders, A is the trigger.
struct ContactEvent {
    ContactKind kind = ContactKind::CollisionEnter;
    BodyId bodyA{};
    ColliderId colliderA{};
    ColliderId colliderB{};
    BodyId bodyB{};           // null when B belongs to the static world
    Vec2 point{};             // on B's surface
    Vec2 normal{};            // unit, from B towards A
    Vec2 relativeVelocity{};  // A's velocity before the contact minus B's
};

struct CastHit {
    Vec2 point{};        // contact point on the collider's surface
    Vec2 centroid{};     // the cast circle's centre at contact
    Vec2 normal{};       // unit, out of the surface that was hit
    float distance = 0;  // from the origin to the centroid
    ColliderId collider{};
};

struct PhysicsWorldDef {
    Vec2 gravity{};
    /// Cells a little larger than the usual obstacle keep most colliders in one to four cells.
    float gridCellSize = 16;
    /// The grid's area; colliders and queries outside it still work, they share the border cells.
    Rect gridBounds{-512, -512, 1024, 1024};
    /// Bounces handled for one ball in one step before the rest of its step is dropped.
    int maxIterations = 8;
    /// Threads that fly the balls, the caller's included: 0 takes the hardware's (NV_PHYSICS_THREADS forces
    /// it), 1 steps on the caller alone. The results are the same whatever the count.
    int threads = 0;
};

}  // namespace nv
