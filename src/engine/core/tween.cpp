/*
 * Runs the clock of a top-level tween and takes it to its end, by play or by a completing kill.
 * advance() adds frame time to clock_ and hands it to seek(), which writes values and may run
 * callbacks. A nested tween is not advanced here, and a kill on it goes to its root. A completion
 * asked for during a step waits in completeRequested_ until seek() returns.
 */
#include "engine/core/tween.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace nv {

namespace {
// Sums of frame times are not exact: a top-level tween this close to its end is at its end.
constexpr double kEndEpsilon = 1e-6;
}  // namespace

int Tween::effectiveLoops() const {
    if (loops == 0) return 1;
    if (loops < 0) return parent_ ? 1 : -1;
    return loops;
}

double Tween::totalDuration() const {
    const double cycle = cycleDuration();
    const int n = effectiveLoops();
    // An endless tween with a zero cycle ends with its delay instead of running for good.
    if (n < 0) return cycle > 0 ? std::numeric_limits<double>::infinity() : delay;
    return delay + cycle * n;
}

Tween* Tween::root() {
    Tween* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

const Tween* Tween::root() const {
    const Tween* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Tween::active() const {
    const Tween* r = root();
    return !r->killed_ && !r->finished_;
}

bool Tween::halted() const {
    const Tween* r = root();
    return r->killed_ || r->completeRequested_;
}

void Tween::advance(double dt) {
    if (killed_ || finished_ || parent_) return;
    const double total = totalDuration();
    clock_ = std::min(clock_ + std::max(0.0, dt), total);
    if (total - clock_ < kEndEpsilon) clock_ = total;
    busy_ = true;
    seek(clock_, 0);
    busy_ = false;
    if (completeRequested_) {
        completeRequested_ = false;
        if (!killed_ && !finished_) completeNow();
    }
    if (finished_) killed_ = true;
}

void Tween::kill(bool complete) {
    if (parent_) {
        root()->kill(complete);
        return;
    }
    if (killed_ || finished_) return;
    if (complete && !ownerLost()) {
        if (completing_) return;
        if (busy_) {
            completeRequested_ = true;
            return;
        }
        completeNow();
    }
    killed_ = true;
}

double Tween::currentCycle() const {
    const double cycle = cycleDuration();
    const double played = clock_ - delay;
    if (cycle <= 0 || played <= 0) return 0;
    return std::floor(played / cycle);
}

void Tween::completeNow() {
    // Endless loops become a count that ends with the current one: 2.5 seconds into 1-second
    // cycles gives 3.
    if (loops < 0) loops = static_cast<int>(std::min(currentCycle() + 1, static_cast<double>(INT_MAX)));
    busy_ = true;
    completing_ = true;
    clock_ = totalDuration();
    seek(clock_, 0);
    busy_ = false;
    completing_ = false;
    completeRequested_ = false;
    // seek() may return early when the play head is already at the end, and onComplete is still
    // due.
    if (!finished_ && !killed_) finish();
}

void Tween::finish() {
    finished_ = true;
    call(onComplete);
}

void Tween::call(SmallFunction<void()>& fn) {
    if (!fn) return;
    // Running from a local keeps the callable alive when it stores another one in fn.
    SmallFunction<void()> running = std::move(fn);
    fn = nullptr;
    running();
    if (!fn) fn = std::move(running);
}

}  // namespace nv
