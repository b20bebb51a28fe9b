#pragma once
// A node of the scene graph: name, tag, layer, active flag, transform, children
// and behaviours. Children and behaviours are owned by their node.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math_types.hpp"
#include "engine/core/node_ref.hpp"

namespace nv {

class Behaviour;
class Scene;

/// A 2D affine transform (rotation, non-uniform scale, translation) plus z.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1;  // column-major 2x2: x' = a*x + c*y, y' = b*x + d*y
    float tx = 0, ty = 0, tz = 0;
    Vec3 apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz}; }
    Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine operator*(const Affine& o) const;
    Affine inverse() const;
};

class Node {
public:
    explicit Node(std::string name = "Node");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    /// The world this node lives in, or null for a node not yet attached.
    World* world() const { return world_; }
    /// The scene whose tree holds this node, or null.
    Scene* scene() const;
    bool compareTag(std::string_view t) const { return tag == t; }
    /// True once destroy() has run on this node (it is about to vanish).
    bool isDestroying() const { return destroying_; }

    // Hierarchy.
    Node* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    /// Child i, or null when out of range.
    Node* child(int i) const;
    /// Adds `child` as the last child; keeps its local transform.
    Node* addChild(std::unique_ptr<Node> child);
    /// Makes room for `n` children, so that adding or moving that many in asks nothing of the heap.
    void reserveChildren(size_t n) { children_.reserve(n); }
    /// Makes a new empty child with the given name.
    Node* createChild(std::string childName);
    /// Moves this node under `newParent` (null is not allowed), keeping its world position when asked.
    void setParent(Node* newParent, bool worldPositionStays = true);
    /// Detaches this node from its parent and hands over ownership.
    std::unique_ptr<Node> detach();
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling() { setSiblingIndex(parent_ ? parent_->childCount() - 1 : 0); }
    /// The descendant at a slash-separated path of child names, or null.
    Node* find(std::string_view path) const;
    /// The first node of this subtree (itself first, then depth-first) with that name.
    Node* findInChildren(std::string_view childName, bool includeInactive = true);
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }

    // Activity.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Shows or hides the node; behaviours get onEnable/onDisable as their hierarchy state changes.
    void setActive(bool active);

    // Transform. Rotation is in degrees about z, counter-clockwise.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }
    float localRotation() const { return localRotation_; }
    void setLocalRotation(float deg) { localRotation_ = deg; }
    Affine localMatrix() const;
    Affine worldMatrix() const;
    Vec3 position() const;
    void setPosition(Vec3 p);
    /// World rotation in degrees (the sum of the rotations up the tree).
    float rotation() const;
    void setRotation(float deg);
    /// The product of the local scales up the tree.
    Vec3 lossyScale() const;
    /// The node's up axis in world space, unit length.
    Vec2 up() const;
    Vec2 right() const;
    /// Sets the world rotation so that the up axis points along `dir`.
    void setUp(Vec2 dir);
    Vec3 transformPoint(Vec3 local) const { return worldMatrix().apply(local); }
    Vec3 inverseTransformPoint(Vec3 world) const { return worldMatrix().inverse().apply(world); }

    // Behaviours.
    /// Adds a behaviour made from the arguments; awake/onEnable run at once if the node is active in a world.
    template <class T, class... Args>
    T* addComponent(Args&&... args);
    /// Adds an already made behaviour.
    Behaviour* addBehaviour(std::unique_ptr<Behaviour> b);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    /// This node's T first, then its descendants depth-first in child order.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }
    bool hasBehaviour(const Behaviour* b) const;
    /// Changes whenever a behaviour is added or removed, so a caller walking the list can tell it is unchanged.
    uint32_t behavioursVersion() const { return behavioursVersion_; }

private:
    friend class World;
    friend class SceneManager;
    friend class NodeRef;
    friend class Behaviour;
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive, bool first) const;
    void attachToWorld(World* w);
    void refreshActive(bool parentActive);
    void removeBehaviourNow(Behaviour* b);
    bool isSceneRootActive() const;

    World* world_ = nullptr;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // true only while attached to an active world tree
    bool destroying_ = false;
    bool sceneLoaded_ = false;  // set on a scene's root while the scene is loaded
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
    uint32_t behavioursVersion_ = 0;
    // A physics thread rewrites a ball's transform every step, and the game's thread then reads the rest of
    // the node in the ball's contact calls: on a line of its own, that read finds its line still at hand.
    alignas(64) Vec3 localPosition_{};
    Vec3 localScale_{1, 1, 1};
    float localRotation_ = 0;
};

}  // namespace nv

#include "engine/core/behaviour.hpp"

namespace nv {

template <class T, class... Args>
T* Node::addComponent(Args&&... args) {
    return static_cast<T*>(addBehaviour(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* Node::getComponent() const {
    for (const auto& b : behaviours_)
        if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Node::getComponents() const {
    std::vector<T*> out;
    for (const auto& b : behaviours_)
        if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
    return out;
}

template <class T>
void Node::collectInChildren(std::vector<T*>& out, bool includeInactive, bool first) const {
    (void)first;
    if (!includeInactive && !activeSelf_) return;
    for (const auto& b : behaviours_)
        if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
    for (const auto& c : children_) c->collectInChildren(out, includeInactive, false);
}

template <class T>
std::vector<T*> Node::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, true);
    return out;
}

template <class T>
T* Node::getComponentInChildren(bool includeInactive) const {
    if (includeInactive || activeSelf_)
        if (auto* t = getComponent<T>()) return t;
    for (const auto& c : children_) {
        if (!includeInactive && !c->activeSelf_) continue;
        if (auto* t = c->getComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
T* Node::getComponentInParent() const {
    for (const Node* n = this; n; n = n->parent_)
        if (auto* t = n->getComponent<T>()) return t;
    return nullptr;
}

template <class T>
Handle<T>::Handle(T* b) : node_(b ? b->node() : nullptr), ptr_(b) {}

template <class T>
T* Handle<T>::get() const {
    Node* n = node_.get();
    return n && ptr_ && n->hasBehaviour(ptr_) ? ptr_ : nullptr;
}

}  // namespace nv
