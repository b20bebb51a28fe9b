#pragma once
// The engine's 2D physics: dynamic circles (balls) that fly straight, bounce
// without losing speed and never meet each other, among static and kinematic
// boxes and circles that their owners place each frame.
//
// One step reads the bodies' velocities, pending forces and the colliders'
// placements; it moves the balls, keeps them out of solid colliders and
// queues the step's contacts, which contacts() hands out after the step.
// No user code runs inside step(): an owner may create or destroy anything
// between steps, never during one.
//
// Balls never meet each other, so a step flies them in runs of neighbouring
// slots spread over a few threads; each run queues its own contacts and the
// runs are joined in slot order, so positions, velocities and contacts are
// the same bit for bit whatever the thread count.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/physics_clearance.hpp"
#include "engine/core/physics_grid.hpp"
#include "engine/core/physics_shape.hpp"
#include "engine/core/physics_step_hooks.hpp"
#include "engine/core/physics_types.hpp"
#include "engine/core/spread_choice.hpp"
#include "engine/core/worker_pool.hpp"

namespace nv {

class PhysicsWorld {
public:
    explicit PhysicsWorld(const PhysicsWorldDef& def = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Makes a body from `def`; its colliders are made separately with ColliderDef::body.
    BodyId createBody(const BodyDef& def);
    /// Destroys a body and every collider on it; a stale id is ignored.
    void destroyBody(BodyId id);
    /// True while the body exists; every getter reads a default value for an id that is not valid.
    bool isValid(BodyId id) const;

    /// Makes a collider; a dynamic body takes one circle only, anything else is refused with a log line and a null id.
    ColliderId createCollider(const ColliderDef& def);
    /// Destroys a collider; a stale id is ignored.
    void destroyCollider(ColliderId id);
    /// True while the collider exists.
    bool isValid(ColliderId id) const;

    /// Moves a placed collider to its owner's world placement; a dynamic body's collider takes only the scale.
    void setColliderTransform(ColliderId id, Vec2 position, float rotationDeg, Vec2 scale = {1, 1});
    /// A disabled collider is out of every test and cast until enabled again.
    void setColliderEnabled(ColliderId id, bool enabled);
    /// True when the collider exists and is enabled.
    bool colliderEnabled(ColliderId id) const;
    /// Changes a circle collider's local centre and radius.
    void setCircle(ColliderId id, Vec2 offset, float radius);
    /// Changes a box collider's local centre and size.
    void setBox(ColliderId id, Vec2 offset, Vec2 size);
    /// A trigger reports overlaps and never stops a ball.
    void setTrigger(ColliderId id, bool isTrigger);
    bool isTrigger(ColliderId id) const;
    /// Puts the collider on layer 0..31; other values are refused with a log line.
    void setColliderLayer(ColliderId id, int layer);
    int colliderLayer(ColliderId id) const;
    /// Bounciness 0..1 (mixed by the larger of the two sides) and friction (mixed by the geometric mean).
    void setMaterial(ColliderId id, float bounciness, float friction);
    /// The collider's shape in world space as the solver sees it now.
    WorldShape colliderShape(ColliderId id) const;
    /// The body the collider is on, or a null id for the static world.
    BodyId colliderBody(ColliderId id) const;
    /// The owner's value from ColliderDef::userData.
    uint64_t colliderUserData(ColliderId id) const;

    /// The body's type; Static for an id that is not valid.
    BodyType bodyType(BodyId id) const;
    /// Changes the body's type; becoming dynamic is refused unless the body has at most one collider, a circle.
    bool setBodyType(BodyId id, BodyType type);
    /// The body's position: a dynamic body's is the centre of its flight.
    Vec2 position(BodyId id) const;
    /// Teleports a body; a kinematic or static body's colliders stay where their owner put them.
    void setPosition(BodyId id, Vec2 p);
    /// The body's rotation in degrees; a ball's spin turns it, its circle does not care.
    float rotation(BodyId id) const;
    void setRotation(BodyId id, float deg);
    /// The velocity in world units per second.
    Vec2 velocity(BodyId id) const;
    /// Sets the velocity now; its length becomes the speed the ball keeps through bounces.
    void setVelocity(BodyId id, Vec2 v);
    /// The spin in degrees per second, counter-clockwise.
    float angularVelocity(BodyId id) const;
    void setAngularVelocity(BodyId id, float degPerSecond);
    /// Queues a force for a simulated dynamic body's next step only: the velocity grows by f * step / mass.
    void addForce(BodyId id, Vec2 force);
    /// Changes the velocity by impulse / mass at once.
    void addImpulse(BodyId id, Vec2 impulse);
    /// Queues a torque for a simulated dynamic body's next step only: the spin grows by torque * step / inertia.
    void addTorque(BodyId id, float torque);
    /// Changes the spin by impulse / inertia at once.
    void addAngularImpulse(BodyId id, float impulse);
    /// Sets how fast the spin dies away, per second.
    void setAngularDamping(BodyId id, float damping);
    /// After each bounce the body flies at least `degrees` (0 to 45) from the horizontal; 0 lets it fly flat.
    void setMinBounceAngle(BodyId id, float degrees);
    float minBounceAngle(BodyId id) const;
    /// A body that is not simulated neither moves, touches nor takes forces; its trigger overlaps start afresh.
    void setSimulated(BodyId id, bool simulated);
    bool simulated(BodyId id) const;
    /// A simulated body's position and rotation in one look-up; false (both untouched) for any other.
    bool flight(BodyId id, Vec2& position, float& rotationDeg) const;
    /// The mass; 0 for an id that is not valid.
    float mass(BodyId id) const;
    /// Sets the mass; values that are not positive are refused with a log line.
    void setMass(BodyId id, float mass);
    /// The owner's value from BodyDef::userData.
    uint64_t bodyUserData(BodyId id) const;

    /// Stops contacts between layers a and b (both ways), or allows them again.
    void ignoreLayerCollision(int a, int b, bool ignore = true);
    /// True when colliders on layers a and b meet; false for layers outside 0..31.
    bool layersCollide(int a, int b) const;
    /// The acceleration of every dynamic body, zero unless set.
    Vec2 gravity() const { return gravity_; }
    void setGravity(Vec2 g) { gravity_ = g; }

    /// Advances the world by dt seconds and queues the step's contacts. With `hooks`, each run of body slots
    /// is handed to them just before and just after its flights, on the thread that flies it; a dt that
    /// moves nothing still hands every slot over, once each way.
    void step(float dt, PhysicsStepHooks* hooks = nullptr);
    /// The contacts of the last step, in the order they happened; cleared by the next step.
    const std::vector<ContactEvent>& contacts() const { return contacts_; }
    /// The threads a step may fly balls on, the caller's included.
    int threads() const { return pool_.workers() + 1; }
    /// The threads the last step flew its balls on: 1 below the ball count that pays for the handoff, and,
    /// unless the count was forced, while one thread has lately been the faster.
    int threadsUsed() const { return threadsUsed_; }

    /// The first solid collider on a layer of `layerMask`, or trigger on a layer of `triggerMask`, that a
    /// circle moving from `origin` would touch. Uses the balls' own swept test, so a ball launched the
    /// same way touches exactly there.
    std::optional<CastHit> circleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                      uint32_t layerMask = kAllLayers, uint32_t triggerMask = 0) const;

    /// Live bodies and colliders.
    size_t bodyCount() const { return bodyCount_; }
    size_t colliderCount() const { return colliderCount_; }
    /// Makes room for `bodies` bodies and as many colliders alive at once (their slots, free lists, the
    /// queries' scratch and the pool blocks a new slot's lists take), so that play reaching that many
    /// asks nothing of the heap.
    void reserve(size_t bodies);

private:
    struct Body;
    struct Collider;
    struct TriggerPair {
        ColliderId a, b;
        bool operator==(const TriggerPair&) const = default;
    };
    // What one thread's flights write besides their own bodies: the queries' list and where contacts go.
    // Each on lines of its own, as is each run's list of contacts: threads write them all through a step.
    struct alignas(64) FlightScratch {
        std::vector<uint32_t> candidates;  // the first `count` are the last gather's colliders; the rest is room
        size_t count = 0;
        std::vector<uint32_t> pushed;
        std::vector<ContactEvent>* contacts = nullptr;
        std::span<const uint32_t> list() const { return {candidates.data(), count}; }
    };
    // What a flying ball's gather reads of a listed collider, packed apart from the rest of its record.
    struct Probe {
        Aabb bounds{};
        uint32_t layer = 0;
        int16_t cellX0 = 0, cellY0 = 0;  // the first cell it is listed in
    };

    Body* body(BodyId id);
    const Body* body(BodyId id) const;
    Collider* collider(ColliderId id);
    const Collider* collider(ColliderId id) const;
    ColliderId idOf(uint32_t colliderIndex) const;
    BodyId idOfBody(uint32_t bodyIndex) const;

    void refreshShape(uint32_t colliderIndex);
    void gridAdd(uint32_t colliderIndex);
    void gridRemove(uint32_t colliderIndex);
    void syncProbe(uint32_t colliderIndex, bool added);
    bool placed(const Collider& c) const;
    float inertia(const Body& b) const;

    void gather(const Aabb& box) const;
    /// gather() for a flying ball: only colliders on `layerMask` whose bounds overlap `box`.
    void gatherNear(const Aabb& box, uint32_t layerMask, FlightScratch& s) const;
    // Solids on `layerMask` and triggers on `triggerMask` (none for a flight) among `list`.
    std::optional<SweepHit> earliestHit(std::span<const uint32_t> list, Vec2 p, float r, Vec2 d, const Aabb& reach,
                                        uint32_t layerMask, uint32_t triggerMask, uint32_t& hitIndex) const;
    /// Flies the balls of slots first..last-1, on one thread.
    void flyRun(uint32_t first, uint32_t last, float dt, FlightScratch& s);
    void flyBody(uint32_t bodyIndex, float dt, FlightScratch& s);
    /// The part of a step's flight with something within reach: push-out, contacts, triggers.
    void fly(uint32_t bodyIndex, Vec2& pos, Vec2& vel, Vec2 d, float dt, FlightScratch& s);
    bool pushOut(uint32_t bodyIndex, Vec2& pos, Vec2& vel, FlightScratch& s);
    void bounce(Body& b, Vec2& vel, const Collider& other, Vec2 normal) const;
    void reportTriggers(uint32_t bodyIndex, std::vector<ContactEvent>& out) const;
    void placedTriggerPairs();
    void addContact(std::vector<ContactEvent>& out, ContactKind kind, uint32_t bodyA, uint32_t colliderA,
                    uint32_t colliderB, Vec2 point, Vec2 normal, Vec2 velA) const;

    Vec2 gravity_{};
    int maxIterations_ = 8;
    uint32_t layerMasks_[kPhysicsLayerCount];
    std::vector<Body> bodies_;
    std::vector<Collider> colliders_;
    std::vector<Probe> probes_;  // per collider; current while it is in the grid
    std::vector<uint32_t> freeBodies_, freeColliders_;
    size_t bodyCount_ = 0, colliderCount_ = 0;
    PhysicsGrid grid_;
    // The squares the grid's colliders touch, counted again at a step's start after one came, grew or moved
    // (stale), and now and then after some went or shrank (loose: the counts hold more than is there).
    PhysicsClearance clearance_;
    bool clearanceStale_ = true, clearanceLoose_ = false;
    int stepsLoose_ = 0;
    std::vector<ContactEvent> contacts_;
    std::vector<TriggerPair> pairs_, pairsNext_;
    std::vector<uint32_t> placedTriggers_;  // the grid's triggers, in index order
    bool placedTriggersStale_ = true;

    // Scratch of the queries, kept to spare allocations; casts are const but share it.
    std::span<const uint32_t> candidates() const { return {candidates_.data(), candidateCount_}; }
    // The last gather's colliders are the first candidateCount_ entries; the rest is room.
    mutable std::vector<uint32_t> candidates_;
    mutable size_t candidateCount_ = 0;
    mutable std::vector<uint32_t> stamps_;  // per collider: the query that last listed it
    mutable uint32_t stamp_ = 0;

    int forcedThreads_ = 0;  // by the definition or NV_PHYSICS_THREADS; 0: the hardware's, and adapting
    WorkerPool pool_;
    SpreadChoice spreadChoice_;
    std::vector<FlightScratch> scratch_;  // per thread
    struct alignas(64) RunContacts : std::vector<ContactEvent> {};
    std::vector<RunContacts> runContacts_;  // per run of slots, joined in order after the flights
    int threadsUsed_ = 1;
};

}  // namespace nv
