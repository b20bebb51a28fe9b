#pragma once
// The bridge between a world's nodes and the physics solver.
//
// One fixed step reads the nodes' world placements (colliders that are not
// flying, and balls the game moved by hand), steps the solver, writes the
// balls' positions and spins back to their nodes (a ball's sync and write-back
// are done by the solver's thread that flies it), and only then calls
// onCollisionEnter, onTriggerEnter and onTriggerStay on the behaviours of the
// nodes involved. A callback may disable, destroy or create anything: events
// naming a collider that is gone by then are dropped.
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/physics_world.hpp"

namespace nv {

class World;
class Node;
class Behaviour;
class Collider2D;
class Rigidbody2D;

/// A circle cast's first hit, with the collider component it touched.
struct CircleCastHit2D {
    Vec2 point{};     // on the collider's surface
    Vec2 centroid{};  // the cast circle's centre at contact
    Vec2 normal{};
    float distance = 0;
    Collider2D* collider = nullptr;
};

class PhysicsSystem : private PhysicsStepHooks {
public:
    /// Attaches physics to `world`; the components of that world register with it from then on.
    explicit PhysicsSystem(World& world, const PhysicsWorldDef& def = {});
    ~PhysicsSystem();
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    /// The physics attached to `world`, or null when it has none.
    static PhysicsSystem* of(const World& world);

    /// One fixed step of `dt` game seconds: sync placements, solve, write back, call the behaviours.
    void fixedStep(float dt);

    /// The first solid collider on a layer of `layerMask`, or trigger on a layer of `triggerMask`, that a
    /// circle moving from `origin` would touch.
    std::optional<CircleCastHit2D> circleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                              uint32_t layerMask = kAllLayers, uint32_t triggerMask = 0);
    /// Stops contacts between layers a and b (both ways), or allows them again.
    void ignoreLayerCollision(int a, int b, bool ignore = true) { solver_.ignoreLayerCollision(a, b, ignore); }
    /// True when contacts between layers a and b are switched off.
    bool getIgnoreLayerCollision(int a, int b) const { return !solver_.layersCollide(a, b); }
    /// The acceleration of every flying body, zero unless set.
    Vec2 gravity() const { return solver_.gravity(); }
    void setGravity(Vec2 g) { solver_.setGravity(g); }

    /// The solver itself, for what the components do not cover.
    PhysicsWorld& solver() { return solver_; }
    const PhysicsWorld& solver() const { return solver_; }

    /// Makes the component's body and re-attaches its node's colliders to it (from onEnable).
    void add(Rigidbody2D& body);
    /// Destroys the component's body, keeping its motion for a later add (from onDisable).
    void remove(Rigidbody2D& body);
    /// Makes the component's collider, on its node's body when there is one (from onEnable).
    void add(Collider2D& collider);
    /// Destroys the component's collider; its pending contacts are dropped (from onDisable).
    void remove(Collider2D& collider);
    /// Makes the collider again from its settings (shape, trigger, material or body changed).
    void rebuild(Collider2D& collider);

private:
    void createCollider(Collider2D& c);
    /// Takes the collider off its body's flying circle and out of the placed list, before it is remade or goes.
    void unlink(Collider2D& c);
    void rebindColliders(const Node* node);
    /// The bodies that are not flying and the placed colliders: their owners place them, one at a time.
    void syncPlaced(float dt);
    /// The flying balls of a run of solver slots and their circles: from their nodes, then back to them.
    void beforeFlights(uint32_t firstSlot, uint32_t lastSlot) override;
    void afterFlights(uint32_t firstSlot, uint32_t lastSlot) override;
    void dispatch();
    Collider2D* component(ColliderId id) const;
    /// True when `c`'s node has behaviours other than its physics components, which take no contacts.
    static bool hasHandlers(Collider2D& c);
    void callNode(Collider2D& self, Collider2D* other, const ContactEvent& e, bool sideA);

    World& world_;
    PhysicsWorld solver_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Rigidbody2D*> bySlot_;        // solver body index -> component
    std::vector<Rigidbody2D*> placedBodies_;  // the registered bodies that are not dynamic
    std::vector<Collider2D*> colliders_;
    std::vector<Collider2D*> placed_;   // the registered colliders with a solver id that are not flying
    std::vector<Collider2D*> byIndex_;  // solver collider index -> component
    std::vector<std::pair<Behaviour*, uint64_t>> callees_;  // one node's behaviours and serials during dispatch
};

}  // namespace nv
