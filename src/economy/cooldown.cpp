/*
 * Keeps a cooldown's end in the store as six integers and turns it back into seconds left. Reads
 * go from storedEnd, which rejects unset or unreal dates, through end, which rejects dates too far
 * ahead, to secondsLeft, which reports a rejected or past end as 0.
 */
#include "economy/cooldown.hpp"

#include <cstdio>

#include "engine/core/prefs.hpp"
#include "services/pref_keys.hpp"

namespace nv {

void Cooldown::start(Prefs& prefs, const DateTime& now) const { store(prefs, now.addSeconds(lengthSeconds)); }

void Cooldown::store(Prefs& prefs, const DateTime& end) const {
    const int fields[6] = {end.year, end.month, end.day, end.hour, end.minute, end.second};
    for (int i = 0; i < 6; ++i) prefs.setInt(key::cooldown(key::cooldownFields[i], suffix), fields[i]);
}

std::optional<DateTime> Cooldown::storedEnd(const Prefs& prefs) const {
    int f[6];
    for (int i = 0; i < 6; ++i) f[i] = prefs.getInt(key::cooldown(key::cooldownFields[i], suffix));
    if (f[0] == 0) return std::nullopt;
    const DateTime e{f[0], f[1], f[2], f[3], f[4], f[5]};
    if (!e.valid()) return std::nullopt;
    return e;
}

std::optional<DateTime> Cooldown::end(const Prefs& prefs, const DateTime& now) const {
    auto e = storedEnd(prefs);
    // With a length of 1200 seconds, an end 1200 ahead is kept and one 1201 ahead is dropped,
    // leaving the reward ready.
    if (e && e->secondsSince(now) > lengthSeconds) return std::nullopt;
    return e;
}

int64_t Cooldown::secondsLeft(const Prefs& prefs, const DateTime& now) const {
    const auto e = end(prefs, now);
    if (!e) return 0;
    const int64_t left = e->secondsSince(now);
    return left > 0 ? left : 0;
}

std::string countdownText(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    char buf[32];
    // 3725 seconds reads 1:02:05, and 90000 reads 25:00:00 because hours do not roll into days.
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return buf;
}

}  // namespace nv
