#pragma once
// Watches one cooldown while the app runs. Beside the stored end it counts on
// real time, so a device clock moved backwards neither grants the reward early
// nor locks it for longer than the cooldown: the end is written again at the
// moment real time says it falls.
#include <optional>

#include "economy/cooldown.hpp"

namespace nv {

class CooldownWatch {
public:
    explicit CooldownWatch(Cooldown cooldown) : cooldown_(cooldown) {}

    /// Seconds left at `now` (0 when ready), `real` being the run's real time in seconds.
    double secondsLeft(Prefs& prefs, const DateTime& now, double real);
    const Cooldown& cooldown() const { return cooldown_; }
    void setCooldown(Cooldown c) { cooldown_ = c; }

private:
    Cooldown cooldown_;
    std::optional<DateTime> lastEnd_;
    double lastLeft_ = 0;
    double lastReal_ = 0;
};

}  // namespace nv
