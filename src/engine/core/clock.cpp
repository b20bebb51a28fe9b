/*
 * Converts calendar dates to seconds counted from 1970-01-01 and back, and supplies the current
 * local and UTC time. The conversions split a time into whole days and a rest within the day, with
 * no time zone involved. The clock follows the system until a local time is fixed; from then on
 * both readings derive from that value.
 */
#include "engine/core/clock.hpp"

#include <cstdio>
#include <ctime>

namespace nv {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Plain division rounds towards zero, which fails before 1970: second -1 has to give day -1 with
// 86399 seconds left, not day 0 with -1 left.
int64_t floorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days from 1970-01-01 to y-m-d in the proleptic Gregorian calendar. Eras of
// 400 years repeat exactly, and counting years from March puts the leap day
// last, so no table of month lengths is needed.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2 ? 1 : 0;
    const int64_t era = floorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    // March becomes 0 and February 11. The next line then finds the days before the month: April
    // has mp = 1, and (153 + 2) / 5 = 31, the length of March.
    const int64_t mp = (m + 9) % 12;
    const int64_t doy = (153 * mp + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;  // 719468: days from 0000-03-01 to 1970-01-01
}

bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leapYear(y) ? 29 : kDays[m - 1];
}

DateTime fromTm(const std::tm& t) { return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec}; }

DateTime systemLocal(std::time_t t) {
    // The zone may have changed since the last reading (a test, or the player travelling).
    tzset();
    std::tm tm{};
    localtime_r(&t, &tm);
    return fromTm(tm);
}

DateTime systemUtc(std::time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    return fromTm(tm);
}

}  // namespace

int64_t DateTime::toSeconds() const {
    const int64_t days = daysFromCivil(year, month, day);
    return days * kSecondsPerDay + int64_t{hour} * 3600 + int64_t{minute} * 60 + second;
}

DateTime DateTime::fromSeconds(int64_t s) {
    const int64_t days = floorDiv(s, kSecondsPerDay);
    const int64_t rest = s - days * kSecondsPerDay;
    const int64_t z = days + 719468;
    const int64_t era = floorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    // Takes out the era's leap days before dividing: day 1460, the leap day that ends year 3,
    // gives 1459 / 365 = 3, where 1460 / 365 would already give 4.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the March-based year, so their calendar year is one higher.
    const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return {static_cast<int>(y),
            static_cast<int>(m),
            static_cast<int>(d),
            static_cast<int>(rest / 3600),
            static_cast<int>(rest / 60 % 60),
            static_cast<int>(rest % 60)};
}

bool DateTime::valid() const {
    if (year < kMinYear || year > kMaxYear || month < 1 || month > 12) return false;
    // Must follow the month check, since daysInMonth indexes its table with the month.
    if (day < 1 || day > daysInMonth(year, month)) return false;
    return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

std::string DateTime::toString() const {
    char text[80];  // six ints of at most 11 characters each and five separators
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return text;
}

DateTime Clock::now() const {
    if (fixed_) return *fixed_;
    return systemLocal(std::time(nullptr));
}

DateTime Clock::utcNow() const {
    const std::time_t t = std::time(nullptr);
    const DateTime utc = systemUtc(t);
    if (!fixed_) return utc;
    // The fixed time is local, so the system's present zone offset is taken off: two hours ahead
    // of UTC, a fixed 12:00 reads as 10:00.
    const int64_t offset = systemLocal(t).secondsSince(utc);
    return fixed_->addSeconds(-offset);
}

void Clock::set(const DateTime& local) { fixed_ = local; }

// Fixes a running clock too: it stops at the current time plus the step.
void Clock::advance(int64_t seconds) { fixed_ = now().addSeconds(seconds); }

}  // namespace nv
