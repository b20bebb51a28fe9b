#pragma once
// A collider's shape in world space and the geometric tests the solver is made
// of. The ball's flight and the circle cast both go through sweepCircle, so
// a preview drawn from a cast and the flight can never disagree.
#include <optional>

#include "engine/core/physics_types.hpp"

namespace nv {

struct Aabb {
    Vec2 min{}, max{};
    constexpr bool overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
    constexpr bool contains(const Aabb& o) const {
        return min.x <= o.min.x && min.y <= o.min.y && o.max.x <= max.x && o.max.y <= max.y;
    }
};

/// A circle, or a box with unit axes and half extents, placed in the world.
struct WorldShape {
    ShapeType type = ShapeType::Circle;
    Vec2 center{};
    float radius = 0;               // circle
    Vec2 axisX{1, 0}, axisY{0, 1};  // box
    Vec2 halfExtents{};             // box
    Aabb bounds{};

    /// The shape of a collider whose local offset and size are placed by `t`.
    static WorldShape make(ShapeType type, Vec2 offset, float radius, Vec2 size, const ColliderTransform& t);
    /// A circle at `center`; used for moving balls and casts.
    static WorldShape circle(Vec2 center, float radius);
};

/// The first touch of a moving circle with a shape.
struct SweepHit {
    float t = 0;    // fraction of the displacement at contact, in [0, 1]
    Vec2 normal{};  // unit, out of the shape towards the circle
    Vec2 point{};   // on the shape's surface
};

/// Where a circle of radius `r` at `p` moving by `d` first touches `s`, if it does within d.
/// A circle that already touches `s` hits at t = 0 when moving inwards and passes when moving out.
std::optional<SweepHit> sweepCircle(const WorldShape& s, Vec2 p, float r, Vec2 d);

/// The shortest way out of an overlap: move the circle by normal * depth.
struct Separation {
    Vec2 normal{};
    float depth = 0;
    Vec2 point{};  // on the shape's surface
};

/// How a circle of radius `r` at `p` must move to stop overlapping `s`, or nothing when they overlap by `tolerance` or
/// less.
std::optional<Separation> separateCircle(const WorldShape& s, Vec2 p, float r, float tolerance);

/// True when the two shapes share interior points (touching edges do not count).
bool shapesOverlap(const WorldShape& a, const WorldShape& b);

}  // namespace nv
