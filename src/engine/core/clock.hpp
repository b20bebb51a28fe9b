#pragma once
// The device clock: local and UTC date-time, calendar arithmetic and differences
// in seconds. Tests set it; play reads the system clock.
#include <cstdint>
#include <optional>
#include <string>

namespace nv {

struct DateTime {
    // Four-digit years: what toString() writes, and far beyond any real cooldown.
    static constexpr int kMinYear = 1;
    static constexpr int kMaxYear = 9999;

    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;

    /// Seconds since 1970-01-01 00:00:00 of this calendar reading (no time zone applied).
    int64_t toSeconds() const;
    /// The calendar reading `s` seconds after 1970-01-01 00:00:00 (negative: before it).
    static DateTime fromSeconds(int64_t s);
    DateTime addSeconds(int64_t s) const { return fromSeconds(toSeconds() + s); }
    DateTime addMinutes(int64_t m) const { return addSeconds(m * 60); }
    DateTime addHours(int64_t h) const { return addSeconds(h * 3600); }
    DateTime addDays(int64_t d) const { return addSeconds(d * 86400); }
    /// Seconds from `o` to this (positive when this is later).
    int64_t secondsSince(const DateTime& o) const { return toSeconds() - o.toSeconds(); }
    /// True when the fields form a real calendar date and time in years 1 to 9999.
    bool valid() const;
    /// "YYYY-MM-DD HH:MM:SS".
    std::string toString() const;
    auto operator<=>(const DateTime& o) const { return toSeconds() <=> o.toSeconds(); }
    bool operator==(const DateTime& o) const { return toSeconds() == o.toSeconds(); }
};

class Clock {
public:
    /// Local date and time now.
    DateTime now() const;
    /// UTC date and time now.
    DateTime utcNow() const;
    /// Freezes the clock at a local reading (tests); UTC follows with the same offset as the system's.
    void set(const DateTime& local);
    /// Moves the clock on by `seconds`; an unset clock is first frozen at the system's local reading.
    void advance(int64_t seconds);
    /// Back to the system clock.
    void reset() { fixed_.reset(); }

private:
    std::optional<DateTime> fixed_;
};

}  // namespace nv
