#include "engine/core/physics_world.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/block_pool.hpp"
#include "engine/core/bounce_angle.hpp"
#include "engine/core/log.hpp"

namespace nv {
namespace {

constexpr uint32_t kNone = UINT32_MAX;
// A bounced ball stops this far back along its path from the contact, so the
// next sweep starts outside the surface: about 1/2000 of a ball's radius and
// still far above float rounding at world coordinates of a few hundred (~1e-5).
constexpr float kSkin = 1e-3f;
// Overlaps up to this deep are rounding, not penetration, and are left to the sweep.
constexpr float kPushTolerance = kSkin * 0.5f;
// Rounds of push-out per step; a ball wedged between colliders gives up after that.
constexpr int kPushPasses = 4;
// A circle cast is walked in pieces no shorter than a cell and no more than this many.
constexpr int kMaxCastPieces = 64;
// Triggers a ball usually overlaps at one time (a tile, an explosion line, the base wall).
constexpr size_t kTriggersAtOnce = 4;
// A volley of a thousand balls (and more, with the plus tiles) among the bricks: the lists start that large.
constexpr size_t kExpectedBodies = 2048;
// Trigger overlaps of placed colliders (tiles, explosion lines over bricks), and push-outs of one ball.
constexpr size_t kExpectedPairs = 256;
// The clearance's squares per grid cell along an axis: a ball's path spans a few of them.
constexpr int kClearanceSquares = 8;
// Steps between recounts of a clearance that holds colliders gone or shrunk since.
constexpr int kStepsBetweenRecounts = 16;
// Slots a thread takes at a time: enough that handing out runs costs little, few enough that a thousand balls
// make runs for every thread to share (those near bricks cost more than those in the open).
constexpr uint32_t kBodiesPerRun = 16;
// Below this many bodies a step stays on the caller: waking the workers would cost more than it saves.
constexpr size_t kParallelBodies = 256;
// Threads taken from the hardware at most: past this the handoff of a step outweighs its share of the work,
// and the more threads a step waits for, the likelier one of them waits for a core (side by side on a shared
// 15-core machine, on runs of 16: 12 threads beat 10 and 14 on every field, and 8 by a fifth).
constexpr int kMostThreads = 12;
// Contacts one run of slots usually queues in a step (hits, and trigger stays); more grow its list once, for good.
constexpr size_t kContactsPerRun = 4 * kBodiesPerRun;

int forcedThreadsOf(const PhysicsWorldDef& def) {
    return def.threads > 0 ? def.threads : WorkerPool::threadsFromEnvironment();
}

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The box a circle of radius r sweeps from a to b, with the skin to spare.
Aabb pathBox(Vec2 a, Vec2 b, float r) {
    const Vec2 grow{r + kSkin, r + kSkin};
    return {Vec2{std::min(a.x, b.x), std::min(a.y, b.y)} - grow, Vec2{std::max(a.x, b.x), std::max(a.y, b.y)} + grow};
}
bool validLayer(int layer) { return layer >= 0 && layer < kPhysicsLayerCount; }

}  // namespace

struct PhysicsWorld::Body {
    uint32_t generation = 1;
    bool alive = false;
    BodyType type = BodyType::Dynamic;
    bool simulated = true;
    Vec2 position{};
    float rotationDeg = 0;
    Vec2 velocity{};
    float speed = 0;  // what bounces renormalise to
    float angularVelocityDeg = 0;
    float mass = 1;
    float angularDamping = 0;
    float minBounceAngleDeg = 0;
    Vec2 pendingForce{};
    float pendingTorque = 0;
    uint64_t userData = 0;
    uint32_t circle = kNone;  // a dynamic body's collider
    // From the block pool: a volley makes bodies for a thousand balls, each with these lists.
    std::vector<uint32_t, PoolAllocator<uint32_t>> colliders;                   // every collider on the body
    std::vector<ColliderId, PoolAllocator<ColliderId>> touching, touchingNext;  // triggers overlapped last, this step
};

struct PhysicsWorld::Collider {
    uint32_t generation = 1;
    bool alive = false;
    bool enabled = true;
    bool trigger = false;
    bool inGrid = false;
    ShapeType type = ShapeType::Circle;
    uint8_t layer = 0;
    Vec2 offset{};
    float radius = 0.5f;
    Vec2 size{1, 1};
    float bounciness = 1;
    float friction = 0;
    ColliderTransform transform{};
    uint64_t userData = 0;
    uint32_t body = kNone;
    WorldShape shape{};
    PhysicsGrid::CellRange cells{};
};

PhysicsWorld::PhysicsWorld(const PhysicsWorldDef& def)
    : gravity_(def.gravity), maxIterations_(std::max(1, def.maxIterations)), grid_(def.gridBounds, def.gridCellSize),
      clearance_(grid_.origin(), grid_.cellSize() / kClearanceSquares, grid_.columns() * kClearanceSquares,
                 grid_.rows() * kClearanceSquares),
      forcedThreads_(forcedThreadsOf(def)),
      pool_((forcedThreads_ > 0 ? forcedThreads_ : WorkerPool::threadsFromHardware(kMostThreads)) - 1) {
    scratch_.resize(static_cast<size_t>(pool_.workers()) + 1);
    for (FlightScratch& s : scratch_) {
        s.candidates.reserve(kExpectedBodies + 1);
        s.pushed.reserve(kExpectedPairs);
    }
    std::fill(std::begin(layerMasks_), std::end(layerMasks_), kAllLayers);
    bodies_.reserve(kExpectedBodies);
    colliders_.reserve(kExpectedBodies);
    probes_.reserve(kExpectedBodies);
    candidates_.reserve(kExpectedBodies + 1);
    stamps_.reserve(kExpectedBodies);
    contacts_.reserve(kExpectedBodies);
    pairs_.reserve(kExpectedPairs);
    pairsNext_.reserve(kExpectedPairs);
    placedTriggers_.reserve(kExpectedPairs);
    freeBodies_.reserve(kExpectedBodies);
    freeColliders_.reserve(kExpectedBodies);
}

void PhysicsWorld::reserve(size_t bodies) {
    // Slots already made keep their lists; only those still to come take blocks from the pool.
    const size_t fresh = bodies > bodies_.size() ? bodies - bodies_.size() : 0;
    bodies_.reserve(bodies);
    colliders_.reserve(bodies);
    stamps_.reserve(bodies);
    freeBodies_.reserve(bodies);
    freeColliders_.reserve(bodies);
    candidates_.reserve(bodies);
    for (FlightScratch& s : scratch_) s.candidates.reserve(bodies + 1);
    const size_t runs = (bodies + kBodiesPerRun - 1) / kBodiesPerRun;
    while (runContacts_.size() < runs) runContacts_.emplace_back().reserve(kContactsPerRun);
    BlockPool::reserve(sizeof(uint32_t), fresh);
    BlockPool::reserve(sizeof(ColliderId) * kTriggersAtOnce, 2 * fresh);
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld::Body* PhysicsWorld::body(BodyId id) {
    if (id.index >= bodies_.size()) return nullptr;
    Body& b = bodies_[id.index];
    return b.alive && b.generation == id.generation ? &b : nullptr;
}

const PhysicsWorld::Body* PhysicsWorld::body(BodyId id) const { return const_cast<PhysicsWorld*>(this)->body(id); }

PhysicsWorld::Collider* PhysicsWorld::collider(ColliderId id) {
    if (id.index >= colliders_.size()) return nullptr;
    Collider& c = colliders_[id.index];
    return c.alive && c.generation == id.generation ? &c : nullptr;
}

const PhysicsWorld::Collider* PhysicsWorld::collider(ColliderId id) const {
    return const_cast<PhysicsWorld*>(this)->collider(id);
}

ColliderId PhysicsWorld::idOf(uint32_t i) const { return {i, colliders_[i].generation}; }
BodyId PhysicsWorld::idOfBody(uint32_t i) const { return i == kNone ? BodyId{} : BodyId{i, bodies_[i].generation}; }

bool PhysicsWorld::isValid(BodyId id) const { return body(id) != nullptr; }
bool PhysicsWorld::isValid(ColliderId id) const { return collider(id) != nullptr; }

BodyId PhysicsWorld::createBody(const BodyDef& def) {
    uint32_t i;
    if (!freeBodies_.empty()) {
        i = freeBodies_.back();
        freeBodies_.pop_back();
    } else {
        i = static_cast<uint32_t>(bodies_.size());
        bodies_.emplace_back();
        // A slot is reused for later bodies with its lists: room for a ball's circle and the triggers it
        // may overlap at once, so touching one in play asks nothing of the heap.
        Body& fresh = bodies_.back();
        fresh.colliders.reserve(1);
        fresh.touching.reserve(kTriggersAtOnce);
        fresh.touchingNext.reserve(kTriggersAtOnce);
    }
    Body& b = bodies_[i];
    b.alive = true;
    b.type = def.type;
    b.simulated = def.simulated;
    b.position = finite(def.position) ? def.position : Vec2{};
    b.rotationDeg = std::isfinite(def.rotationDeg) ? def.rotationDeg : 0;
    b.velocity = finite(def.velocity) ? def.velocity : Vec2{};
    b.speed = b.velocity.length();
    b.angularVelocityDeg = std::isfinite(def.angularVelocityDeg) ? def.angularVelocityDeg : 0;
    b.mass = def.mass > 0 && std::isfinite(def.mass) ? def.mass : 1;
    if (b.mass != def.mass) logWarning("physics: body mass {} is not positive, using 1", def.mass);
    b.angularDamping = std::max(0.0f, def.angularDamping);
    b.minBounceAngleDeg = std::isfinite(def.minBounceAngleDeg) ? std::clamp(def.minBounceAngleDeg, 0.0f, 45.0f) : 0;
    b.pendingForce = {};
    b.pendingTorque = 0;
    b.userData = def.userData;
    b.circle = kNone;
    b.colliders.clear();
    b.touching.clear();
    b.touchingNext.clear();
    ++bodyCount_;
    return {i, b.generation};
}

void PhysicsWorld::destroyBody(BodyId id) {
    Body* b = body(id);
    if (!b) return;
    while (!b->colliders.empty()) destroyCollider(idOf(b->colliders.back()));
    b->alive = false;
    ++b->generation;
    b->touching.clear();
    freeBodies_.push_back(id.index);
    --bodyCount_;
}

ColliderId PhysicsWorld::createCollider(const ColliderDef& def) {
    Body* owner = nullptr;
    if (!def.body.isNull()) {
        owner = body(def.body);
        if (!owner) {
            logWarning("physics: collider refused, its body no longer exists");
            return {};
        }
        if (owner->type == BodyType::Dynamic && (def.shape != ShapeType::Circle || !owner->colliders.empty())) {
            logWarning("physics: collider refused, a dynamic body takes exactly one circle");
            return {};
        }
    }
    if (!validLayer(def.layer)) {
        logWarning("physics: collider refused, layer {} is not 0..31", def.layer);
        return {};
    }
    uint32_t i;
    if (!freeColliders_.empty()) {
        i = freeColliders_.back();
        freeColliders_.pop_back();
    } else {
        i = static_cast<uint32_t>(colliders_.size());
        colliders_.emplace_back();
        probes_.emplace_back();
        stamps_.push_back(0);
    }
    Collider& c = colliders_[i];
    c.alive = true;
    c.enabled = def.enabled;
    c.trigger = def.isTrigger;
    c.inGrid = false;
    c.type = def.shape;
    c.layer = static_cast<uint8_t>(def.layer);
    c.offset = finite(def.offset) ? def.offset : Vec2{};
    c.radius = std::isfinite(def.radius) ? std::abs(def.radius) : 0;
    c.size = finite(def.size) ? Vec2{std::abs(def.size.x), std::abs(def.size.y)} : Vec2{};
    c.bounciness = std::clamp(def.bounciness, 0.0f, 1.0f);
    c.friction = std::max(0.0f, def.friction);
    c.transform = def.transform;
    if (!finite(c.transform.position) || !std::isfinite(c.transform.rotationDeg) || !finite(c.transform.scale)) {
        logWarning("physics: collider placement is not finite, placing it at the origin");
        c.transform = {};
    }
    c.userData = def.userData;
    c.body = owner ? def.body.index : kNone;
    if (owner) {
        owner->colliders.push_back(i);
        if (owner->type == BodyType::Dynamic) owner->circle = i;
    }
    ++colliderCount_;
    refreshShape(i);
    if (c.enabled && placed(c)) gridAdd(i);
    return {i, c.generation};
}

void PhysicsWorld::destroyCollider(ColliderId id) {
    Collider* c = collider(id);
    if (!c) return;
    gridRemove(id.index);
    if (c->body != kNone) {
        Body& b = bodies_[c->body];
        std::erase(b.colliders, id.index);
        if (b.circle == id.index) b.circle = kNone;
    }
    c->alive = false;
    ++c->generation;
    freeColliders_.push_back(id.index);
    --colliderCount_;
}

bool PhysicsWorld::placed(const Collider& c) const {
    return c.body == kNone || bodies_[c.body].type != BodyType::Dynamic;
}

void PhysicsWorld::refreshShape(uint32_t i) {
    Collider& c = colliders_[i];
    if (placed(c)) {
        c.shape = WorldShape::make(c.type, c.offset, c.radius, c.size, c.transform);
    } else {
        // A ball's circle rides on its body; the spin is only for its picture.
        const Vec2 s = c.transform.scale;
        c.shape = WorldShape::circle(bodies_[c.body].position + Vec2{c.offset.x * s.x, c.offset.y * s.y},
                                     c.radius * std::max(std::abs(s.x), std::abs(s.y)));
    }
    if (c.inGrid) {
        const auto cells = grid_.rangeOf(c.shape.bounds);
        grid_.move(i, c.cells, cells);
        c.cells = cells;
        syncProbe(i, false);
    }
}

void PhysicsWorld::syncProbe(uint32_t i, bool added) {
    const Collider& c = colliders_[i];
    const Aabb before = probes_[i].bounds;
    probes_[i] = {c.shape.bounds, c.layer, static_cast<int16_t>(c.cells.x0), static_cast<int16_t>(c.cells.y0)};
    if (added || !before.contains(c.shape.bounds))
        clearanceStale_ = true;
    else if (!(before.min == c.shape.bounds.min && before.max == c.shape.bounds.max))
        clearanceLoose_ = true;
}

void PhysicsWorld::gridAdd(uint32_t i) {
    Collider& c = colliders_[i];
    if (c.inGrid) return;
    c.cells = grid_.rangeOf(c.shape.bounds);
    grid_.insert(i, c.cells);
    c.inGrid = true;
    if (c.trigger) placedTriggersStale_ = true;
    syncProbe(i, true);
}

void PhysicsWorld::gridRemove(uint32_t i) {
    Collider& c = colliders_[i];
    if (!c.inGrid) return;
    grid_.remove(i, c.cells);
    c.inGrid = false;
    if (c.trigger) placedTriggersStale_ = true;
    clearanceLoose_ = true;
}

void PhysicsWorld::setColliderTransform(ColliderId id, Vec2 position, float rotationDeg, Vec2 scale) {
    Collider* c = collider(id);
    if (!c) return;
    if (!finite(position) || !std::isfinite(rotationDeg) || !finite(scale)) {
        logWarning("physics: collider placement is not finite, keeping the old one");
        return;
    }
    c->transform = {position, rotationDeg, scale};
    refreshShape(id.index);
}

void PhysicsWorld::setColliderEnabled(ColliderId id, bool enabled) {
    Collider* c = collider(id);
    if (!c || c->enabled == enabled) return;
    c->enabled = enabled;
    if (!placed(*c)) return;
    if (enabled)
        gridAdd(id.index);
    else
        gridRemove(id.index);
}

bool PhysicsWorld::colliderEnabled(ColliderId id) const {
    const Collider* c = collider(id);
    return c && c->enabled;
}

void PhysicsWorld::setCircle(ColliderId id, Vec2 offset, float radius) {
    Collider* c = collider(id);
    if (!c) return;
    if (c->type != ShapeType::Circle || !finite(offset) || !std::isfinite(radius)) {
        logWarning("physics: setCircle needs a circle collider and finite values");
        return;
    }
    c->offset = offset;
    c->radius = std::abs(radius);
    refreshShape(id.index);
}

void PhysicsWorld::setBox(ColliderId id, Vec2 offset, Vec2 size) {
    Collider* c = collider(id);
    if (!c) return;
    if (c->type != ShapeType::Box || !finite(offset) || !finite(size)) {
        logWarning("physics: setBox needs a box collider and finite values");
        return;
    }
    c->offset = offset;
    c->size = {std::abs(size.x), std::abs(size.y)};
    refreshShape(id.index);
}

void PhysicsWorld::setTrigger(ColliderId id, bool isTrigger) {
    Collider* c = collider(id);
    if (!c || c->trigger == isTrigger) return;
    c->trigger = isTrigger;
    if (c->inGrid) placedTriggersStale_ = true;
}

bool PhysicsWorld::isTrigger(ColliderId id) const {
    const Collider* c = collider(id);
    return c && c->trigger;
}

void PhysicsWorld::setColliderLayer(ColliderId id, int layer) {
    Collider* c = collider(id);
    if (!c) return;
    if (!validLayer(layer)) {
        logWarning("physics: layer {} is not 0..31, keeping layer {}", layer, c->layer);
        return;
    }
    c->layer = static_cast<uint8_t>(layer);
    if (c->inGrid) syncProbe(id.index, false);
}

int PhysicsWorld::colliderLayer(ColliderId id) const {
    const Collider* c = collider(id);
    return c ? c->layer : 0;
}

void PhysicsWorld::setMaterial(ColliderId id, float bounciness, float friction) {
    Collider* c = collider(id);
    if (!c) return;
    c->bounciness = std::isfinite(bounciness) ? std::clamp(bounciness, 0.0f, 1.0f) : 1.0f;
    c->friction = std::isfinite(friction) ? std::max(0.0f, friction) : 0.0f;
}

WorldShape PhysicsWorld::colliderShape(ColliderId id) const {
    const Collider* c = collider(id);
    return c ? c->shape : WorldShape{};
}

BodyId PhysicsWorld::colliderBody(ColliderId id) const {
    const Collider* c = collider(id);
    return c ? idOfBody(c->body) : BodyId{};
}

uint64_t PhysicsWorld::colliderUserData(ColliderId id) const {
    const Collider* c = collider(id);
    return c ? c->userData : 0;
}

BodyType PhysicsWorld::bodyType(BodyId id) const {
    const Body* b = body(id);
    return b ? b->type : BodyType::Static;
}

bool PhysicsWorld::setBodyType(BodyId id, BodyType type) {
    Body* b = body(id);
    if (!b) return false;
    if (b->type == type) return true;
    if (type == BodyType::Dynamic) {
        const bool oneCircle = b->colliders.size() == 1 && colliders_[b->colliders[0]].type == ShapeType::Circle;
        if (!b->colliders.empty() && !oneCircle) {
            logWarning("physics: a body with boxes or several colliders cannot become dynamic");
            return false;
        }
    }
    for (const uint32_t ci : b->colliders) {
        gridRemove(ci);
        // A ball that stops flying stays where it flew to until its owner places it.
        if (b->type == BodyType::Dynamic) colliders_[ci].transform.position = b->position;
    }
    b->type = type;
    b->circle = type == BodyType::Dynamic && !b->colliders.empty() ? b->colliders[0] : kNone;
    b->touching.clear();
    for (const uint32_t ci : b->colliders) {
        refreshShape(ci);
        if (colliders_[ci].enabled && placed(colliders_[ci])) gridAdd(ci);
    }
    return true;
}

Vec2 PhysicsWorld::position(BodyId id) const {
    const Body* b = body(id);
    return b ? b->position : Vec2{};
}

void PhysicsWorld::setPosition(BodyId id, Vec2 p) {
    Body* b = body(id);
    if (!b) return;
    if (!finite(p)) {
        logWarning("physics: body position is not finite, keeping the old one");
        return;
    }
    b->position = p;
    if (b->circle != kNone) refreshShape(b->circle);
}

float PhysicsWorld::rotation(BodyId id) const {
    const Body* b = body(id);
    return b ? b->rotationDeg : 0;
}

void PhysicsWorld::setRotation(BodyId id, float deg) {
    Body* b = body(id);
    if (b && std::isfinite(deg)) b->rotationDeg = deg;
}

Vec2 PhysicsWorld::velocity(BodyId id) const {
    const Body* b = body(id);
    return b ? b->velocity : Vec2{};
}

void PhysicsWorld::setVelocity(BodyId id, Vec2 v) {
    Body* b = body(id);
    if (!b) return;
    if (!finite(v)) {
        logWarning("physics: velocity is not finite, keeping the old one");
        return;
    }
    b->velocity = v;
    b->speed = v.length();
}

float PhysicsWorld::angularVelocity(BodyId id) const {
    const Body* b = body(id);
    return b ? b->angularVelocityDeg : 0;
}

void PhysicsWorld::setAngularVelocity(BodyId id, float degPerSecond) {
    Body* b = body(id);
    if (b && std::isfinite(degPerSecond)) b->angularVelocityDeg = degPerSecond;
}

void PhysicsWorld::addForce(BodyId id, Vec2 force) {
    Body* b = body(id);
    if (!b || !b->simulated || b->type != BodyType::Dynamic) return;
    if (!finite(force)) {
        logWarning("physics: force is not finite, ignored");
        return;
    }
    b->pendingForce += force;
}

void PhysicsWorld::addImpulse(BodyId id, Vec2 impulse) {
    Body* b = body(id);
    if (!b || b->type != BodyType::Dynamic) return;
    if (!finite(impulse)) {
        logWarning("physics: impulse is not finite, ignored");
        return;
    }
    b->velocity += impulse / b->mass;
    b->speed = b->velocity.length();
}

void PhysicsWorld::addTorque(BodyId id, float torque) {
    Body* b = body(id);
    if (b && b->simulated && b->type == BodyType::Dynamic && std::isfinite(torque)) b->pendingTorque += torque;
}

void PhysicsWorld::addAngularImpulse(BodyId id, float impulse) {
    Body* b = body(id);
    if (b && b->simulated && b->type == BodyType::Dynamic && std::isfinite(impulse))
        b->angularVelocityDeg += impulse / inertia(*b) * kRad2Deg;
}

void PhysicsWorld::setAngularDamping(BodyId id, float damping) {
    Body* b = body(id);
    if (b && std::isfinite(damping)) b->angularDamping = std::max(0.0f, damping);
}

void PhysicsWorld::setMinBounceAngle(BodyId id, float degrees) {
    Body* b = body(id);
    if (b && std::isfinite(degrees)) b->minBounceAngleDeg = std::clamp(degrees, 0.0f, 45.0f);
}

float PhysicsWorld::minBounceAngle(BodyId id) const {
    const Body* b = body(id);
    return b ? b->minBounceAngleDeg : 0;
}

void PhysicsWorld::setSimulated(BodyId id, bool simulated) {
    Body* b = body(id);
    if (!b || b->simulated == simulated) return;
    b->simulated = simulated;
    b->touching.clear();
    b->pendingForce = {};
    b->pendingTorque = 0;
}

bool PhysicsWorld::simulated(BodyId id) const {
    const Body* b = body(id);
    return b && b->simulated;
}

bool PhysicsWorld::flight(BodyId id, Vec2& position, float& rotationDeg) const {
    const Body* b = body(id);
    if (!b || !b->simulated) return false;
    position = b->position;
    rotationDeg = b->rotationDeg;
    return true;
}

float PhysicsWorld::mass(BodyId id) const {
    const Body* b = body(id);
    return b ? b->mass : 0;
}

void PhysicsWorld::setMass(BodyId id, float mass) {
    Body* b = body(id);
    if (!b) return;
    if (!(mass > 0) || !std::isfinite(mass)) {
        logWarning("physics: body mass {} is not positive, keeping {}", mass, b->mass);
        return;
    }
    b->mass = mass;
}

uint64_t PhysicsWorld::bodyUserData(BodyId id) const {
    const Body* b = body(id);
    return b ? b->userData : 0;
}

float PhysicsWorld::inertia(const Body& b) const {
    // A solid disc; a body without a circle counts as one of unit radius.
    const float r = b.circle != kNone ? std::max(colliders_[b.circle].shape.radius, 1e-3f) : 1.0f;
    return 0.5f * b.mass * r * r;
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (!validLayer(a) || !validLayer(b)) {
        logWarning("physics: layers {} and {} are not both 0..31", a, b);
        return;
    }
    if (ignore) {
        layerMasks_[a] &= ~(1u << b);
        layerMasks_[b] &= ~(1u << a);
    } else {
        layerMasks_[a] |= 1u << b;
        layerMasks_[b] |= 1u << a;
    }
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    return validLayer(a) && validLayer(b) && (layerMasks_[a] >> b & 1u) != 0;
}

void PhysicsWorld::gatherNear(const Aabb& box, uint32_t layerMask, FlightScratch& s) const {
    // Only what a flying ball's tests could take: a collider on another layer or clear of the box is passed
    // over by each of them anyway, so leaving it out changes nothing but the time.
    // Each collider is taken once at most, so the list never outgrows the colliders (plus the one slot a
    // listing passed over is written to); only the taken ones are counted, which spares a guessed branch
    // per listing. step() made the list that large.
    uint32_t* out = s.candidates.data();
    size_t n = 0;
    const PhysicsGrid::CellRange range = grid_.rangeOf(box);
    // A collider listed in several cells of the range is taken in the first of them that the row-major walk
    // meets, the corner where its block of cells and the range begin: the order a visited-mark would give.
    grid_.forEachCell(range, [&](int x, int y, uint32_t i) {
        const Probe& p = probes_[i];
        const bool overlaps = (p.bounds.min.x <= box.max.x) & (box.min.x <= p.bounds.max.x) &
                              (p.bounds.min.y <= box.max.y) & (box.min.y <= p.bounds.max.y);
        const bool take = (layerMask >> p.layer & 1u) & overlaps & (x == std::max<int>(p.cellX0, range.x0)) &
                          (y == std::max<int>(p.cellY0, range.y0));
        out[n] = i;
        n += take;
    });
    s.count = n;
}

void PhysicsWorld::gather(const Aabb& box) const {
    if (candidates_.size() <= colliders_.size()) candidates_.resize(colliders_.size() + 1);
    candidateCount_ = 0;
    if (++stamp_ == 0) {
        std::fill(stamps_.begin(), stamps_.end(), 0);
        stamp_ = 1;
    }
    grid_.forEach(grid_.rangeOf(box), [this](uint32_t i) {
        if (stamps_[i] == stamp_) return;
        stamps_[i] = stamp_;
        candidates_[candidateCount_++] = i;
    });
}

std::optional<SweepHit> PhysicsWorld::earliestHit(std::span<const uint32_t> list, Vec2 p, float r, Vec2 d,
                                                  const Aabb& reach, uint32_t layerMask, uint32_t triggerMask,
                                                  uint32_t& hitIndex) const {
    std::optional<SweepHit> best;
    hitIndex = kNone;
    for (const uint32_t i : list) {
        const Collider& c = colliders_[i];
        if (!((c.trigger ? triggerMask : layerMask) >> c.layer & 1u) || !c.shape.bounds.overlaps(reach)) continue;
        const auto hit = sweepCircle(c.shape, p, r, d);
        // Equal times go to the lower index so that results do not hang on grid order.
        if (hit && (!best || hit->t < best->t || (hit->t == best->t && i < hitIndex))) {
            best = hit;
            hitIndex = i;
        }
    }
    return best;
}

std::optional<CastHit> PhysicsWorld::circleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                                uint32_t layerMask, uint32_t triggerMask) const {
    const Vec2 dir = direction.normalized();
    if (!finite(origin) || !finite(dir) || dir == Vec2{} || !(distance > 0) || !std::isfinite(radius))
        return std::nullopt;
    if (!std::isfinite(distance)) distance = 1e6f;  // the grid's border cells hold anything further out
    const float r = std::abs(radius);
    const float pieceLength = std::max(grid_.cellSize(), distance / kMaxCastPieces);
    const int pieces = static_cast<int>(std::ceil(distance / pieceLength));
    const Vec2 d = dir * distance;
    const Aabb reach = pathBox(origin, origin + d, r);
    std::optional<SweepHit> best;
    uint32_t bestIndex = kNone;
    // Walk the path piece by piece; anything touched within a piece is listed by that piece's cells.
    for (int k = 0; k < pieces; ++k) {
        const float s0 = k * pieceLength, s1 = std::min(distance, (k + 1) * pieceLength);
        gather(pathBox(origin + dir * s0, origin + dir * s1, r));
        uint32_t index = kNone;
        const auto hit = earliestHit(candidates(), origin, r, d, reach, layerMask, triggerMask, index);
        if (hit && (!best || hit->t < best->t || (hit->t == best->t && index < bestIndex))) {
            best = hit;
            bestIndex = index;
        }
        if (best && best->t * distance <= s1) break;
    }
    if (!best) return std::nullopt;
    CastHit out;
    out.distance = best->t * distance;
    out.centroid = origin + dir * out.distance;
    out.point = best->point;
    out.normal = best->normal;
    out.collider = idOf(bestIndex);
    return out;
}

void PhysicsWorld::step(float dt, PhysicsStepHooks* hooks) {
    contacts_.clear();
    const auto slots = static_cast<uint32_t>(bodies_.size());
    if (!(dt > 0) || !std::isfinite(dt)) {
        if (hooks) {
            hooks->beforeFlights(0, slots);
            hooks->afterFlights(0, slots);
        }
        return;
    }
    if (clearanceStale_ || (clearanceLoose_ && ++stepsLoose_ >= kStepsBetweenRecounts)) {
        clearance_.begin();
        for (uint32_t i = 0; i < colliders_.size(); ++i)
            if (colliders_[i].inGrid) clearance_.add(probes_[i].bounds);
        clearance_.finish();
        clearanceStale_ = clearanceLoose_ = false;
        stepsLoose_ = 0;
    }
    for (FlightScratch& s : scratch_)
        if (s.candidates.size() <= colliders_.size()) s.candidates.resize(colliders_.size() + 1);
    const size_t runs = (slots + kBodiesPerRun - 1) / kBodiesPerRun;
    while (runContacts_.size() < runs) runContacts_.emplace_back().reserve(kContactsPerRun);
    auto flyRunOf = [&](size_t run, int thread) {
        FlightScratch& s = scratch_[static_cast<size_t>(thread)];
        s.contacts = &runContacts_[run];
        s.contacts->clear();
        const auto first = static_cast<uint32_t>(run) * kBodiesPerRun;
        const uint32_t last = std::min(slots, first + kBodiesPerRun);
        if (hooks) hooks->beforeFlights(first, last);
        flyRun(first, last, dt, s);
        if (hooks) hooks->afterFlights(first, last);
    };
    // Unless the count was forced, spreadChoice_ keeps to whichever way its timings found faster; the
    // results are the same either way.
    const bool maySpread = pool_.workers() > 0 && bodyCount_ >= kParallelBodies;
    const bool adapt = maySpread && forcedThreads_ == 0;
    const bool spread = maySpread && (!adapt || spreadChoice_.spreadNext());
    const auto start = adapt ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    if (spread) {
        threadsUsed_ = threads();
        pool_.run(runs, flyRunOf);
    } else {
        threadsUsed_ = 1;
        for (size_t run = 0; run < runs; ++run) flyRunOf(run, 0);
    }
    if (adapt)
        spreadChoice_.note(spread, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                                       static_cast<double>(bodyCount_));
    for (size_t run = 0; run < runs; ++run) {
        // A contact's handlers often push its ball next (a spin, a new speed), and another core wrote the
        // ball's record last: asking for all those lines now overlaps their misses instead of queueing them.
        if (spread)
            for (const ContactEvent& e : runContacts_[run]) {
                const Body& b = bodies_[e.bodyA.index];
                __builtin_prefetch(&b, 1);
                __builtin_prefetch(&b.pendingTorque, 1);
            }
        contacts_.insert(contacts_.end(), runContacts_[run].begin(), runContacts_[run].end());
    }
    placedTriggerPairs();
}

void PhysicsWorld::flyRun(uint32_t first, uint32_t last, float dt, FlightScratch& s) {
    for (uint32_t i = first; i < last; ++i) {
        const Body& b = bodies_[i];
        if (b.alive && b.simulated && b.type == BodyType::Dynamic) flyBody(i, dt, s);
    }
}

void PhysicsWorld::addContact(std::vector<ContactEvent>& out, ContactKind kind, uint32_t bodyA, uint32_t colliderA,
                              uint32_t colliderB, Vec2 point, Vec2 normal, Vec2 velA) const {
    const Collider& b = colliders_[colliderB];
    const Vec2 velB = b.body != kNone ? bodies_[b.body].velocity : Vec2{};
    out.push_back(
        {kind, idOfBody(bodyA), idOf(colliderA), idOf(colliderB), idOfBody(b.body), point, normal, velA - velB});
}

void PhysicsWorld::bounce(Body& b, Vec2& vel, const Collider& other, Vec2 n) const {
    const float vn = vel.dot(n);
    if (vn >= 0) return;
    const Collider& self = colliders_[b.circle];
    const float e = std::max(self.bounciness, other.bounciness);
    const float mu = std::sqrt(self.friction * other.friction);
    const Vec2 normalPart = n * vn;
    Vec2 tangent = vel - normalPart;
    if (mu > 0) {
        const float tl = tangent.length();
        const float cut = std::min(tl, mu * (1 + e) * -vn);
        if (tl > 0) tangent *= (tl - cut) / tl;
    }
    vel = tangent - normalPart * e;
    if (e == 1 && mu == 0) {
        // Mirror off the normal, then back to the exact speed so rounding never drains a ball.
        const float l = vel.length();
        if (l > 0) vel *= b.speed / l;
    } else {
        b.speed = vel.length();
    }
    vel = keepOffHorizontal(vel, n, b.minBounceAngleDeg);
}

bool PhysicsWorld::pushOut(uint32_t bi, Vec2& pos, Vec2& vel, FlightScratch& s) {
    // The first pass reuses the candidates gathered for the path, which cover the circle.
    Body& b = bodies_[bi];
    const Collider& self = colliders_[b.circle];
    const float r = self.shape.radius;
    const uint32_t mask = layerMasks_[self.layer];
    const Aabb start = pathBox(pos, pos, r);
    bool movedAtAll = false;
    s.pushed.clear();
    for (int pass = 0; pass < kPushPasses; ++pass) {
        if (pass > 0) gatherNear(pathBox(pos, pos, r), mask, s);
        bool moved = false;
        for (const uint32_t ci : s.list()) {
            const Collider& c = colliders_[ci];
            if (c.trigger || !(mask >> c.layer & 1u) || (pass == 0 && !c.shape.bounds.overlaps(start))) continue;
            const auto sep = separateCircle(c.shape, pos, r, kPushTolerance);
            if (!sep) continue;
            pos += sep->normal * (sep->depth + kSkin);
            moved = true;
            if (std::find(s.pushed.begin(), s.pushed.end(), ci) == s.pushed.end()) {
                s.pushed.push_back(ci);
                addContact(*s.contacts, ContactKind::CollisionEnter, bi, b.circle, ci, sep->point, sep->normal, vel);
            }
            bounce(b, vel, c, sep->normal);
        }
        if (!moved) break;
        movedAtAll = true;
    }
    return movedAtAll;
}

void PhysicsWorld::flyBody(uint32_t bi, float dt, FlightScratch& s) {
    Body& b = bodies_[bi];
    Vec2 vel = b.velocity;
    const bool forced = b.pendingForce != Vec2{} || gravity_ != Vec2{};
    vel += gravity_ * dt + b.pendingForce * (dt / b.mass);
    b.pendingForce = {};
    if (forced) b.speed = vel.length();
    // Without a push, or a spin, the sums below would only add zero or divide zero.
    if (b.pendingTorque != 0) b.angularVelocityDeg += b.pendingTorque * dt / inertia(b) * kRad2Deg;
    b.pendingTorque = 0;
    if (b.angularVelocityDeg != 0) b.angularVelocityDeg /= 1 + dt * b.angularDamping;
    b.rotationDeg += b.angularVelocityDeg * dt;

    if (b.circle == kNone || !colliders_[b.circle].enabled) {
        b.position += vel * dt;
        b.velocity = vel;
        if (b.circle != kNone) refreshShape(b.circle);
        b.touching.clear();
        return;
    }
    const Collider& self = colliders_[b.circle];
    const float r = self.shape.radius;
    const uint32_t mask = layerMasks_[self.layer];
    Vec2 pos = self.shape.center;  // the circle's centre, offset included
    const Vec2 offset = pos - b.position;
    b.touchingNext.clear();

    Vec2 d = vel * dt;
    const Aabb path = pathBox(pos, pos + d, r);
    // Clear squares all round: the gather would find nothing.
    if (!clearanceStale_ && clearance_.clearOf(path))
        s.count = 0;
    else
        gatherNear(path, mask, s);
    if (s.count == 0) {
        // Nothing within reach: no push-out, no contact, no trigger; the ball flies the whole step.
        pos = pos + d;
    } else {
        fly(bi, pos, vel, d, dt, s);
    }
    b.position = pos - offset;
    b.velocity = vel;
    // The ball's circle follows its body, as refreshShape() places it.
    Collider& c = colliders_[b.circle];
    const Vec2 sc = c.transform.scale;
    c.shape.center = b.position + Vec2{c.offset.x * sc.x, c.offset.y * sc.y};
    c.shape.radius = c.radius * std::max(std::abs(sc.x), std::abs(sc.y));
    c.shape.bounds = {c.shape.center - Vec2{c.shape.radius, c.shape.radius},
                      c.shape.center + Vec2{c.shape.radius, c.shape.radius}};
    if (!b.touching.empty() || !b.touchingNext.empty()) {
        reportTriggers(bi, *s.contacts);
        std::swap(b.touching, b.touchingNext);
    }
}

void PhysicsWorld::fly(uint32_t bi, Vec2& pos, Vec2& vel, Vec2 d, float dt, FlightScratch& s) {
    Body& b = bodies_[bi];
    const Collider& self = colliders_[b.circle];
    const float r = self.shape.radius;
    const uint32_t mask = layerMasks_[self.layer];
    const bool solid = !self.trigger;
    if (solid && pushOut(bi, pos, vel, s)) {
        d = vel * dt;
        gatherNear(pathBox(pos, pos + d, r), mask, s);
    }

    float remaining = 1;
    for (int iter = 0; iter < maxIterations_ && remaining > 0; ++iter) {
        if (iter > 0) {
            d = vel * (dt * remaining);
            gatherNear(pathBox(pos, pos + d, r), mask, s);
        }
        const Vec2 end = pos + d;
        const Aabb reach = pathBox(pos, end, r);
        uint32_t hitIndex = kNone;
        const auto hit = solid ? earliestHit(s.list(), pos, r, d, reach, mask, 0, hitIndex) : std::nullopt;
        const float tEnd = hit ? hit->t : 1.0f;
        // Every trigger touched on the way to the contact (or the end) counts for this step.
        for (const uint32_t ci : s.list()) {
            const Collider& c = colliders_[ci];
            if (!(c.trigger || !solid) || !(mask >> c.layer & 1u) || !c.shape.bounds.overlaps(reach)) continue;
            const ColliderId cid = idOf(ci);
            if (std::find(b.touchingNext.begin(), b.touchingNext.end(), cid) != b.touchingNext.end()) continue;
            bool touched = separateCircle(c.shape, pos, r, 0).has_value();
            if (!touched) {
                const auto t = sweepCircle(c.shape, pos, r, d);
                touched = t && t->t <= tEnd;
            }
            if (touched) b.touchingNext.push_back(cid);
        }
        if (!hit) {
            pos = end;
            break;
        }
        const float len = d.length();
        const float back = len > 0 ? std::min(hit->t, kSkin / len) : 0.0f;
        pos += d * (hit->t - back);
        const Collider& other = colliders_[hitIndex];
        addContact(*s.contacts, ContactKind::CollisionEnter, bi, b.circle, hitIndex, hit->point, hit->normal, vel);
        bounce(b, vel, other, hit->normal);
        remaining *= 1 - hit->t;
    }
}

void PhysicsWorld::reportTriggers(uint32_t bi, std::vector<ContactEvent>& out) const {
    const Body& b = bodies_[bi];
    const Vec2 at = colliders_[b.circle].shape.center;
    for (const ColliderId t : b.touchingNext) {
        const bool was = std::find(b.touching.begin(), b.touching.end(), t) != b.touching.end();
        addContact(out, was ? ContactKind::TriggerStay : ContactKind::TriggerEnter, bi, b.circle, t.index, at, {},
                   b.velocity);
    }
    for (const ColliderId t : b.touching) {
        if (!collider(t)) continue;  // destroyed since: nothing to tell
        if (std::find(b.touchingNext.begin(), b.touchingNext.end(), t) == b.touchingNext.end())
            addContact(out, ContactKind::TriggerExit, bi, b.circle, t.index, at, {}, b.velocity);
    }
}

void PhysicsWorld::placedTriggerPairs() {
    // Listed again only when one came or went: a pass over every collider would read a thousand balls'
    // records, each last written by the thread that flew it.
    if (placedTriggersStale_) {
        placedTriggers_.clear();
        for (uint32_t i = 0; i < colliders_.size(); ++i)
            if (colliders_[i].inGrid && colliders_[i].trigger) placedTriggers_.push_back(i);
        placedTriggersStale_ = false;
    }
    pairsNext_.clear();
    for (const uint32_t i : placedTriggers_) {
        const Collider& a = colliders_[i];
        gather(a.shape.bounds);
        for (const uint32_t j : candidates()) {
            if (j == i) continue;
            const Collider& o = colliders_[j];
            if (o.trigger && j < i) continue;  // a pair of triggers is found from its lower index
            if (!layersCollide(a.layer, o.layer) || !shapesOverlap(a.shape, o.shape)) continue;
            pairsNext_.push_back({idOf(i), idOf(j)});
        }
    }
    const auto less = [](const TriggerPair& x, const TriggerPair& y) {
        return x.a.index != y.a.index ? x.a.index < y.a.index : x.b.index < y.b.index;
    };
    std::sort(pairsNext_.begin(), pairsNext_.end(), less);
    // Both lists are sorted: one merge gives enter, stay and exit.
    size_t p = 0;
    for (const TriggerPair& n : pairsNext_) {
        while (p < pairs_.size() && less(pairs_[p], n)) {
            if (collider(pairs_[p].a) && collider(pairs_[p].b))
                addContact(contacts_, ContactKind::TriggerExit, colliders_[pairs_[p].a.index].body, pairs_[p].a.index,
                           pairs_[p].b.index, colliders_[pairs_[p].a.index].shape.center, {}, {});
            ++p;
        }
        const bool was = p < pairs_.size() && pairs_[p] == n;
        if (was) ++p;
        const Collider& a = colliders_[n.a.index];
        const Vec2 velA = a.body != kNone ? bodies_[a.body].velocity : Vec2{};
        addContact(contacts_, was ? ContactKind::TriggerStay : ContactKind::TriggerEnter, a.body, n.a.index, n.b.index,
                   a.shape.center, {}, velA);
    }
    for (; p < pairs_.size(); ++p)
        if (collider(pairs_[p].a) && collider(pairs_[p].b))
            addContact(contacts_, ContactKind::TriggerExit, colliders_[pairs_[p].a.index].body, pairs_[p].a.index,
                       pairs_[p].b.index, colliders_[pairs_[p].a.index].shape.center, {}, {});
    std::swap(pairs_, pairsNext_);
}

}  // namespace nv
