#include "engine/core/physics_system.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/collider_2d.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/rigidbody_2d.hpp"

namespace nv {
namespace {

constexpr size_t kExpectedComponents = 2048;
// Behaviours on one node that take contacts: a ball's script or two, a brick's own.
constexpr size_t kExpectedCallees = 16;

// Which world each system serves. A handful of entries at most (one per live
// world); components find their system here when they are enabled.
std::vector<std::pair<const World*, PhysicsSystem*>>& attached() {
    static std::vector<std::pair<const World*, PhysicsSystem*>> list;
    return list;
}

ColliderTransform placementOf(const Node& n) {
    const Vec3 p = n.position();
    const Vec3 s = n.lossyScale();
    return {p.xy(), n.rotation(), {s.x, s.y}};
}

bool samePlacement(const ColliderTransform& a, const ColliderTransform& b) {
    return a.position == b.position && a.rotationDeg == b.rotationDeg && a.scale == b.scale;
}

// The frame of the parent of a run of nodes; balls share one parent, so it is
// computed once for all of them instead of once per ball.
struct ParentFrame {
    const Node* parent = nullptr;
    bool valid = false;
    Affine toWorld{}, toLocal{};
    float rotation = 0;
    void use(const Node* p) {
        if (valid && p == parent) return;
        parent = p;
        valid = true;
        toWorld = p ? p->worldMatrix() : Affine{};
        toLocal = toWorld.inverse();
        rotation = p ? p->rotation() : 0;
    }
};

// Balls share a parent and a scale: their world scale is worked out once, the same product each would get.
struct ScaleCache {
    const Node* parent = nullptr;
    Vec3 local{}, world{};
    Vec3 of(const Node& n) {
        if (n.parent() != parent || !(n.localScale() == local)) {
            parent = n.parent();
            local = n.localScale();
            world = n.lossyScale();
        }
        return world;
    }
};

}  // namespace

PhysicsSystem::PhysicsSystem(World& world, const PhysicsWorldDef& def) : world_(world), solver_(def) {
    // A volley registers a thousand balls: the lists start that large.
    bodies_.reserve(kExpectedComponents);
    bySlot_.reserve(kExpectedComponents);
    placedBodies_.reserve(kExpectedComponents);
    colliders_.reserve(kExpectedComponents);
    placed_.reserve(kExpectedComponents);
    callees_.reserve(kExpectedCallees);
    byIndex_.reserve(kExpectedComponents);
    auto& list = attached();
    if (std::any_of(list.begin(), list.end(), [&](const auto& e) { return e.first == &world; }))
        logError("physics: a second physics system for one world; components keep using the first");
    list.emplace_back(&world, this);
}

PhysicsSystem::~PhysicsSystem() {
    for (Rigidbody2D* b : bodies_) {
        b->system_ = nullptr;
        b->body_ = {};
        b->circle_ = nullptr;
        b->slot_ = -1;
        b->placedSlot_ = -1;
    }
    for (Collider2D* c : colliders_) {
        c->system_ = nullptr;
        c->body_ = nullptr;
        c->id_ = {};
        c->slot_ = -1;
        c->placedSlot_ = -1;
    }
    auto& list = attached();
    std::erase_if(list, [this](const auto& e) { return e.second == this; });
}

PhysicsSystem* PhysicsSystem::of(const World& world) {
    for (const auto& [w, s] : attached())
        if (w == &world) return s;
    return nullptr;
}

void PhysicsSystem::add(Rigidbody2D& rb) {
    if (rb.system_) return;
    Node* n = rb.node();
    rb.system_ = this;
    rb.slot_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&rb);
    BodyDef def;
    def.type = rb.type_;
    def.position = n->position().xy();
    def.rotationDeg = n->rotation();
    def.velocity = rb.velocity_;
    def.angularVelocityDeg = rb.angularVelocity_;
    def.mass = rb.mass_;
    def.angularDamping = rb.angularDrag_;
    def.minBounceAngleDeg = rb.minBounceAngle_;
    def.simulated = rb.simulated_;
    rb.body_ = solver_.createBody(def);
    if (bySlot_.size() <= rb.body_.index) bySlot_.resize(rb.body_.index + 1, nullptr);
    bySlot_[rb.body_.index] = &rb;
    if (rb.type_ != BodyType::Dynamic) {
        rb.placedSlot_ = static_cast<int>(placedBodies_.size());
        placedBodies_.push_back(&rb);
    }
    rb.lastPosition_ = def.position;
    rb.lastRotation_ = def.rotationDeg;
    rebindColliders(n);
}

void PhysicsSystem::remove(Rigidbody2D& rb) {
    if (rb.system_ != this) return;
    // Keep the motion, so a body shown again goes on as it was.
    rb.velocity_ = solver_.velocity(rb.body_);
    rb.angularVelocity_ = solver_.angularVelocity(rb.body_);
    solver_.destroyBody(rb.body_);
    bySlot_[rb.body_.index] = nullptr;
    if (rb.placedSlot_ >= 0) {
        const auto placed = static_cast<size_t>(rb.placedSlot_);
        placedBodies_[placed] = placedBodies_.back();
        placedBodies_[placed]->placedSlot_ = rb.placedSlot_;
        placedBodies_.pop_back();
        rb.placedSlot_ = -1;
    }
    const auto slot = static_cast<size_t>(rb.slot_);
    bodies_[slot] = bodies_.back();
    bodies_[slot]->slot_ = rb.slot_;
    bodies_.pop_back();
    rb.system_ = nullptr;
    rb.body_ = {};
    rb.circle_ = nullptr;
    rb.slot_ = -1;
    rebindColliders(rb.node());
}

void PhysicsSystem::add(Collider2D& c) {
    if (c.system_) return;
    c.system_ = this;
    c.slot_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    createCollider(c);
}

void PhysicsSystem::remove(Collider2D& c) {
    if (c.system_ != this) return;
    unlink(c);
    if (!c.id_.isNull()) {
        byIndex_[c.id_.index] = nullptr;
        solver_.destroyCollider(c.id_);
    }
    const auto slot = static_cast<size_t>(c.slot_);
    colliders_[slot] = colliders_.back();
    colliders_[slot]->slot_ = c.slot_;
    colliders_.pop_back();
    c.system_ = nullptr;
    c.body_ = nullptr;
    c.id_ = {};
    c.slot_ = -1;
}

void PhysicsSystem::rebuild(Collider2D& c) {
    if (c.system_ != this) return;
    unlink(c);
    if (!c.id_.isNull()) {
        byIndex_[c.id_.index] = nullptr;
        solver_.destroyCollider(c.id_);  // a stale id (its body went first) is ignored
        c.id_ = {};
    }
    createCollider(c);
}

void PhysicsSystem::createCollider(Collider2D& c) {
    const Node* n = c.node();
    ColliderDef def;
    c.describeShape(def);
    def.offset = c.offset_;
    def.isTrigger = c.trigger_;
    def.bounciness = c.bounciness_;
    def.friction = c.friction_;
    def.layer = n->layer;
    if (def.layer < 0 || def.layer >= kPhysicsLayerCount) {
        logWarning("physics: node '{}' is on layer {}, not 0..31; its collider uses layer 0", n->name, n->layer);
        def.layer = 0;
    }
    Rigidbody2D* rb = n->getComponent<Rigidbody2D>();
    c.body_ = rb && rb->system_ == this ? rb : nullptr;
    if (c.body_) def.body = rb->body_;
    c.flying_ = !def.body.isNull() && rb->type_ == BodyType::Dynamic;
    def.transform = placementOf(*n);
    c.id_ = solver_.createCollider(def);
    c.lastPlacement_ = def.transform;
    c.lastLayer_ = n->layer;
    if (c.id_.isNull()) {
        logWarning("physics: the collider of node '{}' was refused and takes no part", n->name);
        return;
    }
    if (byIndex_.size() <= c.id_.index) byIndex_.resize(c.id_.index + 1, nullptr);
    byIndex_[c.id_.index] = &c;
    if (c.flying_) {
        c.body_->circle_ = &c;
    } else {
        c.placedSlot_ = static_cast<int>(placed_.size());
        placed_.push_back(&c);
    }
}

void PhysicsSystem::unlink(Collider2D& c) {
    if (c.body_ && c.body_->circle_ == &c) c.body_->circle_ = nullptr;
    if (c.placedSlot_ < 0) return;
    const auto slot = static_cast<size_t>(c.placedSlot_);
    placed_[slot] = placed_.back();
    placed_[slot]->placedSlot_ = c.placedSlot_;
    placed_.pop_back();
    c.placedSlot_ = -1;
}

void PhysicsSystem::rebindColliders(const Node* node) {
    for (const auto& b : node->behaviours())
        if (auto* c = dynamic_cast<Collider2D*>(b.get()); c && c->system_ == this) rebuild(*c);
}

void PhysicsSystem::fixedStep(float dt) {
    syncPlaced(dt);
    solver_.step(dt, this);
    dispatch();
}

namespace {

// Reads a body's node into the solver: a dynamic body only when the game moved the node since the last step
// (a tween, a teleport), any other every step.
void syncBody(PhysicsWorld& solver, Rigidbody2D& rb, float dt, ParentFrame& frame, Vec2& lastPosition,
              float& lastRotation) {
    const Node* n = rb.node();
    frame.use(n->parent());
    const Vec2 p = frame.toWorld.apply(n->localPosition()).xy();
    const float rot = frame.rotation + n->localRotation();
    if (rb.bodyType() == BodyType::Dynamic) {
        if (p != lastPosition) solver.setPosition(rb.id(), p);
        if (rot != lastRotation) solver.setRotation(rb.id(), rot);
    } else {
        solver.setPosition(rb.id(), p);
        solver.setRotation(rb.id(), rot);
        if (rb.bodyType() == BodyType::Kinematic && dt > 0) solver.setVelocity(rb.id(), (p - lastPosition) / dt);
    }
    lastPosition = p;
    lastRotation = rot;
}

}  // namespace

void PhysicsSystem::syncPlaced(float dt) {
    ParentFrame frame;
    for (Rigidbody2D* rb : placedBodies_) syncBody(solver_, *rb, dt, frame, rb->lastPosition_, rb->lastRotation_);
    for (Collider2D* c : placed_) {
        const Node* n = c->node();
        if (n->layer != c->lastLayer_) {
            c->lastLayer_ = n->layer;
            solver_.setColliderLayer(c->id_, n->layer);
        }
        const ColliderTransform t = placementOf(*n);
        if (samePlacement(t, c->lastPlacement_)) continue;
        c->lastPlacement_ = t;
        solver_.setColliderTransform(c->id_, t.position, t.rotationDeg, t.scale);
    }
}

void PhysicsSystem::beforeFlights(uint32_t firstSlot, uint32_t lastSlot) {
    // A ball and its circle touch only their own records in the solver, so each run is synced by its thread.
    ParentFrame frame;
    ScaleCache scale;
    const uint32_t last = std::min<uint32_t>(lastSlot, static_cast<uint32_t>(bySlot_.size()));
    for (uint32_t i = firstSlot; i < last; ++i) {
        Rigidbody2D* rb = bySlot_[i];
        if (!rb || rb->type_ != BodyType::Dynamic) continue;
        syncBody(solver_, *rb, 0, frame, rb->lastPosition_, rb->lastRotation_);
        Collider2D* c = rb->circle_;
        if (!c) continue;
        const Node* n = rb->node();
        if (n->layer != c->lastLayer_) {
            c->lastLayer_ = n->layer;
            solver_.setColliderLayer(c->id_, n->layer);
        }
        // A ball's circle follows its body; only its size comes from the node.
        const Vec3 s = scale.of(*n);
        if (c->lastPlacement_.scale == Vec2{s.x, s.y}) continue;
        c->lastPlacement_.scale = {s.x, s.y};
        const ColliderTransform& t = c->lastPlacement_;
        solver_.setColliderTransform(c->id_, t.position, t.rotationDeg, t.scale);
    }
}

void PhysicsSystem::afterFlights(uint32_t firstSlot, uint32_t lastSlot) {
    ParentFrame frame;
    const uint32_t last = std::min<uint32_t>(lastSlot, static_cast<uint32_t>(bySlot_.size()));
    for (uint32_t i = firstSlot; i < last; ++i) {
        Rigidbody2D* rb = bySlot_[i];
        Vec2 p;
        float rot = 0;
        if (!rb || rb->type_ != BodyType::Dynamic || !solver_.flight(rb->body_, p, rot)) continue;
        Node* n = rb->node();
        frame.use(n->parent());
        const Vec3 local = n->localPosition();
        const Vec3 moved = frame.toLocal.apply({p.x, p.y, 0});
        n->setLocalPosition({moved.x, moved.y, local.z});
        n->setLocalRotation(rot - frame.rotation);
        // Remember what the node now reads, so the next sync sees no hand-made move.
        rb->lastPosition_ = frame.toWorld.apply(n->localPosition()).xy();
        rb->lastRotation_ = frame.rotation + n->localRotation();
    }
}

Collider2D* PhysicsSystem::component(ColliderId id) const {
    if (id.isNull() || id.index >= byIndex_.size()) return nullptr;
    Collider2D* c = byIndex_[id.index];
    return c && c->id_ == id ? c : nullptr;
}

void PhysicsSystem::dispatch() {
    const auto& events = solver_.contacts();
    for (size_t i = 0; i < events.size(); ++i) {
        const ContactEvent& e = events[i];
        if (e.kind == ContactKind::TriggerExit) continue;  // behaviours have no call for it
        Collider2D* a = component(e.colliderA);
        Collider2D* b = component(e.colliderB);
        if (!a || !b) continue;
        callNode(*a, b, e, true);
        a = component(e.colliderA);
        b = component(e.colliderB);
        if (a && b) callNode(*b, a, e, false);
    }
}

bool PhysicsSystem::hasHandlers(Collider2D& c) {
    const Node* node = c.node();
    if (c.handlersVersion_ == node->behavioursVersion()) return c.hasHandlers_;
    c.handlersVersion_ = node->behavioursVersion();
    c.hasHandlers_ = std::any_of(node->behaviours().begin(), node->behaviours().end(), [](const auto& b) {
        return !dynamic_cast<const Collider2D*>(b.get()) && !dynamic_cast<const Rigidbody2D*>(b.get());
    });
    return c.hasHandlers_;
}

void PhysicsSystem::callNode(Collider2D& self, Collider2D* other, const ContactEvent& e, bool sideA) {
    // A brick's node holds its collider alone: nothing there takes the call.
    if (!hasHandlers(self)) return;
    Node* node = self.node();
    const ColliderId otherId = other->id_;
    // One record for every behaviour of the node: they see it as const.
    Collision col;
    if (e.kind == ContactKind::CollisionEnter) {
        col.collider = other;
        col.rigidbody = other->attachedRigidbody();
        col.node = other->node();
        col.point = e.point;
        col.normal = sideA ? e.normal : -e.normal;
        col.relativeVelocity = sideA ? e.relativeVelocity : -e.relativeVelocity;
    }
    // Listed first: a callback may add or remove behaviours of this node; only then is each one looked for.
    callees_.clear();
    for (const auto& b : node->behaviours())
        if (b.get() != &self && b.get() != self.body_) callees_.emplace_back(b.get(), b->serial());
    const uint32_t version = node->behavioursVersion();
    // Until the first callback runs, the node, the other side and the list are as dispatch found them.
    NodeRef ref;
    bool called = false;
    for (size_t i = 0; i < callees_.size(); ++i) {
        Behaviour* b = callees_[i].first;
        if (called) {
            Node* n = ref.get();
            if (!n || component(otherId) != other) return;
            // A behaviour made at a removed one's address is not the one listed.
            if (n->behavioursVersion() != version && (!n->hasBehaviour(b) || b->serial() != callees_[i].second))
                continue;
        }
        if (!b->isActiveAndEnabled()) continue;
        if (!called) {
            ref = NodeRef(node);
            called = true;
        }
        switch (e.kind) {
            case ContactKind::CollisionEnter:
                b->onCollisionEnter(col);
                break;
            case ContactKind::TriggerEnter:
                b->onTriggerEnter(other);
                break;
            case ContactKind::TriggerStay:
                b->onTriggerStay(other);
                break;
            case ContactKind::TriggerExit:
                break;
        }
    }
}

std::optional<CircleCastHit2D> PhysicsSystem::circleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                                         uint32_t layerMask, uint32_t triggerMask) {
    const auto hit = solver_.circleCast(origin, radius, direction, distance, layerMask, triggerMask);
    if (!hit) return std::nullopt;
    return CircleCastHit2D{hit->point, hit->centroid, hit->normal, hit->distance, component(hit->collider)};
}

}  // namespace nv
