#pragma once
// The rule that keeps a bounced ball from flying nearly flat: after a bounce its
// direction is at least a given angle from the horizontal, at the same speed and
// to the same side, and still away from the surface it left.
#include "engine/core/math_types.hpp"

namespace nv {

/// `v` turned just far enough that it lies at least `minDegrees` (0 to 45) from the horizontal.
/// Its speed and the sign of its x stay; its y keeps its sign unless that would point into the
/// surface of `normal` (the unit normal out of what it bounced off), and an exactly flat `v` goes
/// down. `v` is returned as it is when it is steep enough already, still, or `minDegrees` is 0.
Vec2 keepOffHorizontal(Vec2 v, Vec2 normal, float minDegrees);

}  // namespace nv
