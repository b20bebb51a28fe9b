#pragma once
// A circle collider: a ball's body, or a round obstacle.
#include "engine/core/collider_2d.hpp"

namespace nv {

class CircleCollider2D : public BehaviourOf<CircleCollider2D, Collider2D> {
public:
    CircleCollider2D() = default;
    explicit CircleCollider2D(float radius) : radius_(radius) {}

    /// The radius in the node's local units; the world radius takes the node's larger scale axis.
    float radius() const { return radius_; }
    /// Sets the local radius; a non-finite one is ignored.
    void setRadius(float radius);

protected:
    void describeShape(ColliderDef& def) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace nv
