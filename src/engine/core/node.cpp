/*
 * Keeps the tree of nodes: ownership of children and behaviours, active state, and transforms.
 * Each node owns its children and points back to its parent, and world values are computed by
 * walking up that chain on every call. A node becomes live in two steps: attachToWorld registers
 * the subtree, then refreshActive carries the active state down and wakes, enables or disables
 * behaviours. Those callbacks may change the tree or the behaviour list, so the loops here use
 * indices and read state again after a call.
 */
#include "engine/core/node.hpp"

#include <algorithm>
#include <cassert>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace nv {

// The product applies `o` first and this one second. Depth takes no part in turning or scaling;
// its offsets just add up.
Affine Affine::operator*(const Affine& o) const {
    Affine r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    r.tz = tz + o.tz;
    return r;
}

Affine Affine::inverse() const {
    const float det = a * d - b * c;
    Affine r;
    if (std::fabs(det) < 1e-20f) return r;  // a zero scale has no inverse; identity keeps callers sane
    const float inv = 1.0f / det;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // The offset is undone after scale and turn are. With scale 2 and offset 6 the inverse has
    // scale 0.5 and offset -3, so 10 goes back to 2.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    r.tz = -tz;
    return r;
}

NodeRef::NodeRef(const Node* node) {
    // A node outside a world leaves the reference unset, and attaching that node later does not
    // fill it in.
    if (node && node->world_) {
        world_ = node->world_;
        slot_ = node->slot_;
        gen_ = node->gen_;
    }
}

Node* NodeRef::get() const { return world_ ? world_->resolve(slot_, gen_) : nullptr; }

Node::Node(std::string n) : name(std::move(n)) {}

Node::~Node() {
    // Children first, then behaviours: a behaviour's destructor may still look at its node.
    children_.clear();
    behaviours_.clear();
}

// Climbs to the topmost node and looks for the scene that has it as root. A detached subtree
// matches none and gives null.
Scene* Node::scene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    if (!world_) return nullptr;
    for (const auto& s : world_->scenes().scenes())
        if (s->root() == n) return s.get();
    if (world_->scenes().persistentScene() && world_->scenes().persistentScene()->root() == n)
        return world_->scenes().persistentScene();
    return nullptr;
}

Node* Node::child(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[static_cast<size_t>(i)].get();
}

Node* Node::addChild(std::unique_ptr<Node> c) {
    assert(c && !c->parent_);
    Node* raw = c.get();
    raw->parent_ = this;
    children_.push_back(std::move(c));
    // The whole subtree is registered before any of it is activated, so callbacks run by
    // refreshActive find `world_` set on every node below. Without a world here, both steps wait
    // until this tree is attached.
    if (world_) raw->attachToWorld(world_);
    if (world_) raw->refreshActive(activeInHierarchy_);
    return raw;
}

Node* Node::createChild(std::string childName) { return addChild(std::make_unique<Node>(std::move(childName))); }

// Only unlinks: the node keeps its world and active state, and the caller now owns it. The
// remaining siblings keep their order.
std::unique_ptr<Node> Node::detach() {
    if (!parent_) return nullptr;
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    return self;
}

void Node::setParent(Node* newParent, bool worldPositionStays) {
    if (!newParent || newParent == parent_) return;
    // Starts at the new parent itself, so making a node its own parent is refused too. A cycle
    // would make every walk up the parents endless.
    for (Node* p = newParent; p; p = p->parent_)
        if (p == this) {
            logError("node '{}' cannot become a child of its own descendant '{}'", name, newParent->name);
            return;
        }
    // Read before the move, because all three depend on the old chain of parents.
    const Vec3 pos = position();
    const float rot = rotation();
    const Vec3 scl = lossyScale();
    auto self = detach();
    if (!self) return;  // a scene root has no parent to leave
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));
    if (worldPositionStays) {
        setPosition(pos);
        setRotation(rot);
        // Scale is divided per axis: world scale 6 under a parent of 2 becomes local 3. An axis
        // where the parent is 0 keeps the world value instead of dividing by zero.
        const Vec3 ps = newParent->lossyScale();
        localScale_ = {ps.x != 0 ? scl.x / ps.x : scl.x, ps.y != 0 ? scl.y / ps.y : scl.y,
                       ps.z != 0 ? scl.z / ps.z : scl.z};
    }
    if (newParent->world_ && newParent->world_ != world_) attachToWorld(newParent->world_);
    if (world_) refreshActive(newParent->activeInHierarchy_);
}

int Node::siblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Node::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    const int from = siblingIndex();
    // The index is the place after the move: in A B C D, moving A to 2 gives B C A D. Out-of-range
    // values go to the nearest end.
    index = std::clamp(index, 0, static_cast<int>(s.size()) - 1);
    if (from == index) return;
    auto self = std::move(s[static_cast<size_t>(from)]);
    s.erase(s.begin() + from);
    s.insert(s.begin() + index, std::move(self));
}

// Each part between slashes names a direct child of the node before it, and the first match wins.
// An empty path returns this node; a part without a match returns null.
Node* Node::find(std::string_view path) const {
    const Node* cur = this;
    while (!path.empty() && cur) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (const auto& c : cur->children_)
            if (c->name == part) {
                next = c.get();
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(cur);
}

Node* Node::findInChildren(std::string_view childName, bool includeInactive) {
    // Skips the whole branch below an inactive node. Only the node's own flag is read, so inactive
    // ancestors above the starting node do not matter.
    if (!includeInactive && !activeSelf_) return nullptr;
    if (name == childName) return this;
    for (auto& c : children_)
        if (Node* n = c->findInChildren(childName, includeInactive)) return n;
    return nullptr;
}

void Node::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (world_) refreshActive(parent_ ? parent_->activeInHierarchy_ : isSceneRootActive());
}

// Stands in for the parent's state on a node without a parent.
bool Node::isSceneRootActive() const { return world_ && sceneLoaded_; }

void Node::attachToWorld(World* w) {
    world_ = w;
    w->registerNode(this);
    for (auto& b : behaviours_) w->registerBehaviour(b.get());
    for (auto& c : children_) c->attachToWorld(w);
}

void Node::refreshActive(bool parentActive) {
    // A node being destroyed counts as inactive whatever its own flag says.
    const bool now = parentActive && activeSelf_ && !destroying_;
    if (now != activeInHierarchy_) {
        // Stored before the callbacks, so they see the new state, and a nested refresh to the same
        // state does not run them again.
        activeInHierarchy_ = now;
        if (world_)
            for (const auto& b : behaviours_) world_->markLive(b.get());
        if (now) {
            // By index, because a callback may add behaviours and reallocate the vector, which
            // would break iterators.
            for (size_t i = 0; i < behaviours_.size(); ++i) {
                Behaviour* b = behaviours_[i].get();
                b->wake();
                // State is tested again because wake() may have switched the node or the behaviour
                // off. The flag is set before onEnable(), so a nested refresh cannot call it
                // twice.
                if (activeInHierarchy_ && b->enabled_ && !b->enabledCalled_) {
                    b->enabledCalled_ = true;
                    b->onEnable();
                }
            }
        } else {
            for (size_t i = 0; i < behaviours_.size(); ++i) {
                Behaviour* b = behaviours_[i].get();
                // Only a behaviour that got onEnable() gets onDisable(). Routines are stopped for
                // the others too.
                if (b->enabledCalled_) {
                    b->enabledCalled_ = false;
                    b->onDisable();
                }
                world_->routines().stopAll(b);
            }
        }
    }
    // Children follow the node's own behaviours and get its current state, which a callback may
    // have changed meanwhile.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive(activeInHierarchy_);
}

Behaviour* Node::addBehaviour(std::unique_ptr<Behaviour> b) {
    Behaviour* raw = b.get();
    raw->node_ = this;
    behaviours_.push_back(std::move(b));
    // Lets code that caches facts about this list notice that it changed; removal raises it as
    // well.
    ++behavioursVersion_;
    if (world_) {
        world_->registerBehaviour(raw);
        if (activeInHierarchy_) {
            raw->wake();
            if (activeInHierarchy_ && raw->enabled_ && hasBehaviour(raw) && !raw->enabledCalled_) {
                raw->enabledCalled_ = true;
                raw->onEnable();
            }
        }
    }
    return raw;
}

bool Node::hasBehaviour(const Behaviour* b) const {
    for (const auto& own : behaviours_)
        if (own.get() == b) return true;
    return false;
}

void Node::removeBehaviourNow(Behaviour* b) {
    auto it = std::find_if(behaviours_.begin(), behaviours_.end(), [b](const auto& p) { return p.get() == b; });
    if (it == behaviours_.end()) return;
    // The order matters: disable, then destroy notice, then leaving the world's routines and
    // registry, and only then the erase that frees the object.
    if (b->enabledCalled_) {
        b->enabledCalled_ = false;
        b->onDisable();
    }
    b->destroyed();
    if (world_) {
        world_->routines().ownerDestroyed(b);
        world_->unregisterBehaviour(b);
    }
    // Find again: onDestroy may have added behaviours and moved the vector.
    it = std::find_if(behaviours_.begin(), behaviours_.end(), [b](const auto& p) { return p.get() == b; });
    if (it != behaviours_.end()) {
        behaviours_.erase(it);
        ++behavioursVersion_;
    }
}

Affine Node::localMatrix() const {
    const float r = localRotation_ * kDeg2Rad;
    // Most nodes are not turned; sin and cos of ±0 are exactly ±0 and 1, so skipping them changes no bit.
    const float cs = r == 0 ? 1.0f : std::cos(r), sn = r == 0 ? r : std::sin(r);
    Affine m;
    // Scales first, then turns, then moves. The z scale has no place in this matrix.
    m.a = cs * localScale_.x;
    m.b = sn * localScale_.x;
    m.c = -sn * localScale_.y;
    m.d = cs * localScale_.y;
    m.tx = localPosition_.x;
    m.ty = localPosition_.y;
    m.tz = localPosition_.z;
    return m;
}

Affine Node::worldMatrix() const {
    Affine m = localMatrix();
    // Each parent multiplies from the left, so the innermost transform applies first. Nothing is
    // cached: a change to any ancestor shows at once, at a cost that grows with depth.
    for (const Node* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
    return m;
}

Vec3 Node::position() const {
    if (!parent_) return localPosition_;
    return parent_->worldMatrix().apply(localPosition_);
}

// Under a parent with a zero x or y scale the inverse is identity, so `p` is stored unchanged.
void Node::setPosition(Vec3 p) { localPosition_ = parent_ ? parent_->worldMatrix().inverse().apply(p) : p; }

float Node::rotation() const {
    // A plain sum of degrees, neither wrapped nor affected by scale: 270 under 180 gives 450.
    float r = localRotation_;
    for (const Node* p = parent_; p; p = p->parent_) r += p->localRotation_;
    return r;
}

void Node::setRotation(float deg) { localRotation_ = deg - (parent_ ? parent_->rotation() : 0.0f); }

Vec3 Node::lossyScale() const {
    // Multiplies per axis and ignores rotation, so a turned child of an unevenly scaled parent
    // gets these factors, not its true stretch.
    Vec3 s = localScale_;
    for (const Node* p = parent_; p; p = p->parent_)
        s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
    return s;
}

Vec2 Node::up() const { return Vec2{0, 1}.rotated(rotation()); }
Vec2 Node::right() const { return Vec2{1, 0}.rotated(rotation()); }

void Node::setUp(Vec2 dir) {
    if (dir.lengthSq() < 1e-12f) return;
    // Up at angle r is (-sin r, cos r), hence the swapped arguments: direction (1, 0) gives
    // atan2(-1, 0), which is -90 degrees. A direction too short to have an angle leaves the
    // rotation alone.
    setRotation(std::atan2(-dir.x, dir.y) * kRad2Deg);
}

}  // namespace nv
