/*
 * Stores a circle's local radius and copies it into the collider definition; -0.5 is kept as 0.5.
 */
#include "engine/core/circle_collider_2d.hpp"

#include <cmath>

namespace nv {

void CircleCollider2D::setRadius(float radius) {
    if (!std::isfinite(radius)) return;
    radius_ = std::abs(radius);
    shapeChanged();
}

void CircleCollider2D::describeShape(ColliderDef& def) const {
    def.shape = ShapeType::Circle;
    def.radius = radius_;
}

}  // namespace nv
