#pragma once
// A reward's cooldown end, kept in the store as six calendar fields under a
// suffix, and the rules for reading it back safely: a missing, broken or
// impossible end (more than one cooldown ahead) means no cooldown, so bad
// data never locks a reward.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/clock.hpp"

namespace nv {

class Prefs;

struct Cooldown {
    std::string_view suffix;  ///< "", "_free" or "_wheel"
    int64_t lengthSeconds = 0;

    static constexpr int64_t kAdCoinsSeconds = 20 * 60;
    static constexpr int64_t kFreeCoinsSeconds = 40 * 60;
    static constexpr int kWheelHours = 24;

    /// Stores `now` + the length as the end (whole seconds).
    void start(Prefs& prefs, const DateTime& now) const;
    /// Stores `end` as the end.
    void store(Prefs& prefs, const DateTime& end) const;
    /// The stored end as it is, or nothing when none is set or its fields form no real date.
    std::optional<DateTime> storedEnd(const Prefs& prefs) const;
    /// The stored end, or nothing when none is set, its fields form no real date, or it lies more than one
    /// cooldown after `now`.
    std::optional<DateTime> end(const Prefs& prefs, const DateTime& now) const;
    /// Whole seconds left at `now`; 0 when ready.
    int64_t secondsLeft(const Prefs& prefs, const DateTime& now) const;
};

/// The time left as H:MM:SS (hours without a leading zero, may pass 23); negative reads 0:00:00.
std::string countdownText(int64_t seconds);

}  // namespace nv
