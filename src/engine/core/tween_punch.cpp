/*
 * Swings a node's local scale or position around the start read by capture(), with offsets that
 * fade as the eased progress nears 1.
 */
#include "engine/core/tween_punch.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/node.hpp"

namespace nv {

// A vibrato of 10 over 0.5 seconds gives 5 half swings; a vibrato of 0 still gives 1.
TweenPunch::TweenPunch(Target target, Vec3 punch, float duration, int vibrato, float elasticity)
    : TweenLeaf(duration), target_(target), punch_(punch),
      elasticity_(std::isfinite(elasticity) ? std::clamp(elasticity, 0.0f, 1.0f) : 1.0f),
      halfSwings_(std::max(1, static_cast<int>(std::lround(static_cast<float>(std::max(0, vibrato)) * duration)))) {}

void TweenPunch::capture() { from_ = target_ == Target::Scale ? owner->localScale() : owner->localPosition(); }

void TweenPunch::write(float, float eased, double) {
    // A sine whose swings shrink to nothing at the end, so the last value is the start itself.
    float swing = std::sin(eased * static_cast<float>(halfSwings_) * kPi);
    // Elasticity scales only the swings against the punch: 0 flattens them, 1 leaves them whole.
    if (swing < 0) swing *= elasticity_;
    set(from_ + punch_ * ((1.0f - eased) * swing));
}

void TweenPunch::writeStart() { set(from_); }

void TweenPunch::set(Vec3 v) const {
    if (target_ == Target::Scale)
        owner->setLocalScale(v);
    else
        owner->setLocalPosition(v);
}

}  // namespace nv
