/*
 * Stores a box's local size and copies it into the collider definition; a size of (-2, 3) is kept
 * as (2, 3).
 */
#include "engine/core/box_collider_2d.hpp"

#include <cmath>

namespace nv {

void BoxCollider2D::setSize(Vec2 size) {
    if (!std::isfinite(size.x) || !std::isfinite(size.y)) return;
    size_ = {std::abs(size.x), std::abs(size.y)};
    shapeChanged();
}

void BoxCollider2D::describeShape(ColliderDef& def) const {
    def.shape = ShapeType::Box;
    def.size = size_;
}

}  // namespace nv
