#include "engine/core/tween_jump.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/node.hpp"
#include "engine/core/tween_property.hpp"

namespace nv {

TweenJump::TweenJump(Vec3 end, float power, int jumps, float duration)
    : TweenLeaf(duration), given_(end), power_(power), jumps_(std::max(1, jumps)) {}

void TweenJump::capture() {
    from_ = owner->position();
    to_ = relative ? from_ + given_ : given_;
}

void TweenJump::write(float raw, float eased, double k) {
    Vec3 p = tween_math::mix(from_, to_, eased);
    if (k != 0) p += (to_ - from_) * static_cast<float>(k);
    // Hops follow the clock, not the ease, so that each takes the same time; each is a parabola peaking at `power`.
    const float phase = raw * static_cast<float>(jumps_);
    const float f = phase - std::floor(phase);
    p.y += power_ * 4.0f * f * (1.0f - f);
    owner->setPosition(p);
}

void TweenJump::writeStart() { owner->setPosition(from_); }

}  // namespace nv
