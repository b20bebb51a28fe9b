#pragma once
// A box collider at any rotation, solid or trigger.
#include "engine/core/collider_2d.hpp"

namespace nv {

class BoxCollider2D : public BehaviourOf<BoxCollider2D, Collider2D> {
public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(Vec2 size) : size_(size) {}

    /// The size in the node's local units, scaled and turned with the node.
    Vec2 size() const { return size_; }
    /// Sets the local size; non-finite values are ignored.
    void setSize(Vec2 size);

protected:
    void describeShape(ColliderDef& def) const override;

private:
    Vec2 size_{1, 1};
};

}  // namespace nv
