#include "economy/cooldown_watch.hpp"

#include <algorithm>
#include <cmath>

namespace nv {

namespace {
// A poll lands a frame or so late; a jump smaller than this is not a clock change.
constexpr double kClockJumpSlack = 2.0;
}  // namespace

double CooldownWatch::secondsLeft(Prefs& prefs, const DateTime& now, double real) {
    const auto raw = cooldown_.storedEnd(prefs);
    if (lastEnd_ && raw && *raw == *lastEnd_ && lastLeft_ > 0) {
        const double expected = lastLeft_ - (real - lastReal_);
        if (static_cast<double>(raw->secondsSince(now)) > expected + kClockJumpSlack)
            cooldown_.store(prefs, now.addSeconds(static_cast<int64_t>(std::ceil(std::max(expected, 0.0)))));
    }
    const auto end = cooldown_.end(prefs, now);
    const double left = end ? std::max(0.0, static_cast<double>(end->secondsSince(now))) : 0.0;
    lastEnd_ = cooldown_.storedEnd(prefs);
    lastLeft_ = left;
    lastReal_ = real;
    return left;
}

}  // namespace nv
