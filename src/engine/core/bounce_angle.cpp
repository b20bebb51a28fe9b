#include "engine/core/bounce_angle.hpp"

#include <algorithm>
#include <cmath>

namespace nv {

Vec2 keepOffHorizontal(Vec2 v, Vec2 normal, float minDegrees) {
    if (!(minDegrees > 0)) return v;
    const float speed = v.length();
    if (speed == 0) return v;
    const float minY = speed * std::sin(std::min(minDegrees, 45.0f) * kDeg2Rad);
    if (std::fabs(v.y) >= minY) return v;
    const float x = std::copysign(std::sqrt(speed * speed - minY * minY), v.x);
    Vec2 out{x, v.y > 0 ? minY : -minY};
    // A glancing bounce off a nearly flat face: lifting it the other way keeps it off that face.
    if (out.dot(normal) < 0 && Vec2{x, -out.y}.dot(normal) >= 0) out.y = -out.y;
    return out;
}

}  // namespace nv
