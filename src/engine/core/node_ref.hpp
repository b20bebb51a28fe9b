#pragma once
// Weak handles to nodes and behaviours: a destroyed object reads as missing.
#include <cstdint>

namespace nv {

class Node;
class World;

/// A weak reference to a node; `get()` is null once the node is destroyed.
class NodeRef {
public:
    NodeRef() = default;
    NodeRef(const Node* node);  // NOLINT: converting from a pointer is the common case
    /// The node, or null when it was destroyed or never set.
    Node* get() const;
    Node* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const NodeRef& o) const { return world_ == o.world_ && slot_ == o.slot_ && gen_ == o.gen_; }

private:
    World* world_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

/// A weak reference to a behaviour of type T; null once its node or the behaviour is gone.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* b);  // NOLINT
    T* get() const;
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    NodeRef node_;
    T* ptr_ = nullptr;
};

}  // namespace nv
