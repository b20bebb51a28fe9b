// Calendar arithmetic for cooldowns, and a clock that tests can freeze.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/core/clock.hpp"

namespace nv {
namespace {

// Each row is checked both ways: `from` plus `seconds` must give `to`, and the distance from
// `from` to `to` must give `seconds` back.
struct StepCase {
    DateTime from;
    int64_t seconds;
    DateTime to;
};

TEST(DateTime, AddsAcrossDaysMonthsLeapDaysAndYears) {
    // The century rows differ by the leap rule: 2100 divides by 100 but not by 400, so 28 February
    // 23:00 plus 3600 s is 1 March, while 2000 divides by 400 and gets its 29th. The two rows with
    // -1 borrow through every field, and the last one goes below second 0, where a division that
    // rounds toward zero would pick the wrong day.
    const StepCase cases[] = {
        {{2023, 6, 14, 23, 59, 30}, 45, {2023, 6, 15, 0, 0, 15}},
        {{2023, 1, 31, 22, 0, 0}, 3 * 3600, {2023, 2, 1, 1, 0, 0}},
        {{2023, 4, 30, 12, 0, 0}, 86400, {2023, 5, 1, 12, 0, 0}},
        {{2024, 2, 28, 12, 0, 0}, 86400, {2024, 2, 29, 12, 0, 0}},
        {{2024, 2, 29, 12, 0, 0}, 86400, {2024, 3, 1, 12, 0, 0}},
        {{2023, 2, 28, 12, 0, 0}, 86400, {2023, 3, 1, 12, 0, 0}},
        {{2100, 2, 28, 23, 0, 0}, 3600, {2100, 3, 1, 0, 0, 0}},
        {{2000, 2, 28, 23, 0, 0}, 3600, {2000, 2, 29, 0, 0, 0}},
        {{2025, 12, 31, 23, 50, 0}, 20 * 60, {2026, 1, 1, 0, 10, 0}},
        {{2025, 12, 31, 23, 50, 0}, 40 * 60, {2026, 1, 1, 0, 30, 0}},
        {{2025, 12, 31, 12, 0, 0}, 24 * 3600, {2026, 1, 1, 12, 0, 0}},
        {{2025, 3, 1, 0, 0, 0}, -1, {2025, 2, 28, 23, 59, 59}},
        {{1970, 1, 1, 0, 0, 0}, -1, {1969, 12, 31, 23, 59, 59}},
    };
    for (const StepCase& c : cases) {
        const DateTime got = c.from.addSeconds(c.seconds);
        EXPECT_EQ(got.toString(), c.to.toString()) << c.from.toString() << " + " << c.seconds << " s";
        EXPECT_EQ(c.to.secondsSince(c.from), c.seconds) << c.from.toString() << " to " << c.to.toString();
    }
}

TEST(DateTime, AgreesWithTheSystemCalendarFromYear1To9999) {
    const int64_t first = DateTime{1, 1, 1, 0, 0, 0}.toSeconds();
    const int64_t last = DateTime{9999, 12, 31, 23, 59, 59}.toSeconds();
    EXPECT_EQ(DateTime{}.toSeconds(), 0);
    // The inner parentheses are needed because the preprocessor would otherwise split the braced
    // list at its commas into extra macro arguments. The number is 10957 days of 86400 s: 30 years
    // of 365 days plus 7 leap days.
    EXPECT_EQ((DateTime{2000, 1, 1, 0, 0, 0}.toSeconds()), 946684800);
    // An odd stride lands on every time of day, month and kind of year along the way.
    for (int64_t s = first; s <= last; s += 86400 * 397 + 3671) {
        const std::time_t t = static_cast<std::time_t>(s);
        std::tm tm{};
        // ASSERT rather than EXPECT ends the test at the first date that disagrees; the loop makes
        // about 9200 passes, and one wrong rule could fail a large share of them.
        ASSERT_NE(gmtime_r(&t, &tm), nullptr);
        // `tm` counts years from 1900 and months from 0, so February 2024 arrives as 124 and 1.
        const DateTime want{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
        const DateTime got = DateTime::fromSeconds(s);
        ASSERT_EQ(got.toString(), want.toString()) << s;
        ASSERT_EQ(got.toSeconds(), s);
        ASSERT_TRUE(got.valid()) << got.toString();
    }
}

TEST(DateTime, ValidRejectsReadingsThatAreNoRealDate) {
    // Each row puts a single field out of range for its date. Second 60 is among them, so a leap
    // second does not count as valid, and years must lie in 1 to 9999.
    const DateTime invalid[] = {
        {2023, 2, 29, 0, 0, 0}, {2100, 2, 29, 0, 0, 0}, {2024, 4, 31, 0, 0, 0}, {2024, 0, 10, 0, 0, 0},
        {2024, 13, 1, 0, 0, 0}, {2024, 5, 0, 0, 0, 0},  {2024, 5, 32, 0, 0, 0}, {2024, 5, 1, 24, 0, 0},
        {2024, 5, 1, 0, 60, 0}, {2024, 5, 1, 0, 0, 60}, {2024, 5, 1, -1, 0, 0}, {2024, 5, 1, 0, 0, -1},
        {0, 1, 1, 0, 0, 0},     {10000, 1, 1, 0, 0, 0}, {-5, 3, 1, 0, 0, 0},
    };
    for (const DateTime& d : invalid) EXPECT_FALSE(d.valid()) << d.toString();
    // These sit on the accepted edges: both leap day rules, the first and last representable
    // second, and the last day of a 30-day month.
    const DateTime fine[] = {{2024, 2, 29, 0, 0, 0},
                             {2000, 2, 29, 23, 59, 59},
                             {1, 1, 1, 0, 0, 0},
                             {9999, 12, 31, 23, 59, 59},
                             {2023, 11, 30, 12, 30, 0}};
    for (const DateTime& d : fine) EXPECT_TRUE(d.valid()) << d.toString();
}

TEST(DateTime, PrintsAsYearMonthDayAndTime) {
    EXPECT_EQ((DateTime{2024, 2, 29, 7, 5, 9}.toString()), "2024-02-29 07:05:09");
    // A three-digit year is padded to four places, which keeps the printed form at a fixed width.
    EXPECT_EQ((DateTime{999, 1, 1, 0, 0, 0}.toString()), "0999-01-01 00:00:00");
}

// Runs the test body under a fixed time zone and puts the old one back.
class ZoneGuard {
public:
    explicit ZoneGuard(const char* zone) {
        // The value is copied into a string before setenv() runs, because the pointer from
        // getenv() may no longer hold the old text once the variable changes.
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ZoneGuard() {
        // An unset TZ and one set to an empty string are different states, so the first is
        // restored with unsetenv(). The tzset() that follows makes the C library take up the
        // restored zone.
        if (old_) {
            ::setenv("TZ", old_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    // A second guard made by copying would restore the zone twice, the first time while the test
    // still relies on it.
    ZoneGuard(const ZoneGuard&) = delete;
    ZoneGuard& operator=(const ZoneGuard&) = delete;

private:
    std::optional<std::string> old_;
};

constexpr int64_t kIndiaOffset = 5 * 3600 + 30 * 60;
// POSIX writes the offset as what must be added to local time to reach UTC, so a zone ahead of UTC
// carries a minus sign.
constexpr const char* kIndiaZone = "IST-5:30";  // POSIX form: UTC+5:30, no zone files needed

TEST(Clock, ASetClockStaysFrozenAdvancesOnRequestAndKeepsTheUtcOffset) {
    const ZoneGuard zone(kIndiaZone);
    Clock clock;
    const DateTime newYearsEve{2025, 12, 31, 23, 50, 0};
    clock.set(newYearsEve);
    EXPECT_EQ(clock.now().toString(), newYearsEve.toString());
    // The second reading is deliberate: a set clock must not move between calls.
    EXPECT_EQ(clock.now().toString(), newYearsEve.toString());
    // set() takes local time, so UTC is 5:30 earlier: 23:50 becomes 18:20 on the same day.
    EXPECT_EQ(clock.utcNow().toString(), "2025-12-31 18:20:00");

    // Twenty minutes from 23:50 crosses midnight, the month and the year at once, and the UTC
    // reading has to move along with it to keep the offset.
    clock.advance(20 * 60);
    EXPECT_EQ(clock.now().toString(), "2026-01-01 00:10:00");
    EXPECT_EQ(clock.now().secondsSince(newYearsEve), 20 * 60);
    EXPECT_EQ(clock.now().secondsSince(clock.utcNow()), kIndiaOffset);

    clock.reset();
    // The two clocks are read one after the other, so a second may tick over between them.
    EXPECT_LE(std::abs(clock.now().secondsSince(Clock{}.now())), 1) << "back on the system clock";
}

TEST(Clock, ReadsTheSystemsLocalAndUtcTime) {
    const ZoneGuard zone(kIndiaZone);
    const Clock clock;
    // The readings are bracketed by two calls to time(), which gives exact bounds without assuming
    // how fast the test runs.
    const std::time_t before = std::time(nullptr);
    const DateTime utc = clock.utcNow();
    const DateTime local = clock.now();
    const std::time_t after = std::time(nullptr);
    EXPECT_TRUE(utc.valid());
    EXPECT_GE(utc.toSeconds(), before);
    EXPECT_LE(utc.toSeconds(), after);
    // The two readings may straddle a second.
    EXPECT_GE(local.secondsSince(utc), kIndiaOffset);
    // UTC is read first, so the local reading can only be later, by no more than the whole
    // bracket.
    EXPECT_LE(local.secondsSince(utc), kIndiaOffset + (after - before));
}

TEST(Clock, AdvancingAnUnsetClockFreezesItAheadOfTheSystem) {
    Clock clock;
    const std::time_t before = std::time(nullptr);
    clock.advance(3600);
    const DateTime frozen = clock.now();
    EXPECT_EQ(clock.now(), frozen);
    // The reference clock is read after the freeze, so the lead can only shrink: if 2 s pass, it
    // may be 3598 rather than 3600. That is why 3600 is the upper bound and the elapsed time is
    // taken off the lower one.
    const int64_t ahead = frozen.secondsSince(Clock{}.now());
    EXPECT_GE(ahead, 3600 - (std::time(nullptr) - before));
    EXPECT_LE(ahead, 3600);
}

}  // namespace
}  // namespace nv
