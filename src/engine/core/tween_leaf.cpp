#include "engine/core/tween_leaf.hpp"

#include <algorithm>
#include <cmath>

namespace nv {

void TweenLeaf::seek(double t, double inc) {
    if (ownerLost()) return;
    const double total = totalDuration();
    t = std::clamp(t, 0.0, total);
    if (t == local_ && inc == lastInc_) return;
    const double prev = local_;
    local_ = t;
    lastInc_ = inc;
    if (instant_) {
        // The value went in at creation; writing it again would undo anything set since.
        instant_ = false;
        finish();
        return;
    }
    if (t < delay) {
        if (started_) write(0, 0, inc);
        return;
    }
    if (!started_) {
        capture();
        started_ = true;
    }
    writeAt(t - delay, inc);
    call(onUpdate);
    if (t >= total && prev < total && !halted()) finish();
}

void TweenLeaf::writeAt(double played, double inc) {
    const int n = effectiveLoops();
    double cycle = 0;
    double pos = 1;
    if (duration_ > 0) {
        cycle = std::floor(played / duration_);
        pos = played / duration_ - cycle;
        if (n > 0 && cycle >= n) {
            cycle = n - 1;
            pos = 1;
        }
    } else if (n > 0) {
        cycle = n - 1;
    }
    const bool backwards = loopType == LoopType::Yoyo && std::fmod(cycle, 2.0) == 1.0;
    const float raw = static_cast<float>(backwards ? 1.0 - pos : pos);
    const double k = inc + (loopType == LoopType::Incremental ? cycle : 0.0);
    write(raw, easeProgress(ease, raw), k);
}

void TweenLeaf::resetTimeline(bool rewind, double inc) {
    if (rewind && started_ && !ownerLost()) write(0, 0, inc);
    local_ = -1;
    lastInc_ = inc;
    finished_ = false;
}

void TweenLeaf::settle() {
    if (ownerLost()) return;
    capture();
    started_ = true;
    writeAt(0, 0);
    instant_ = true;
}

void TweenLeaf::settingsChanged() {
    if (!instant_ || ownerLost()) return;
    // Undo the value applied at creation, then apply again under the new settings.
    writeStart();
    instant_ = false;
    started_ = false;
    if (totalDuration() <= 0) settle();
}

void TweenLeaf::prepareForNesting() {
    // Put into a sequence, the tween applies at its place: the tweens before it must not start from its end.
    if (instant_ && !ownerLost()) writeStart();
    instant_ = false;
    started_ = false;
    local_ = -1;
}

}  // namespace nv
