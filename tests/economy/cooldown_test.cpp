/*
 * Checks how a cooldown's end is stored in the prefs as separate date fields, read back and turned
 * into seconds left or a countdown text. Starting one writes the end; reading it takes the present
 * time as well, so an end that cannot be real counts as no cooldown. Each case uses a fresh
 * in-memory store, so nothing carries over.
 */
#include <gtest/gtest.h>

#include "economy/cooldown.hpp"
#include "engine/core/prefs.hpp"
#include "services/pref_keys.hpp"

namespace nv {
namespace {

constexpr Cooldown kFree{key::cooldownFreeCoins, Cooldown::kFreeCoinsSeconds};
constexpr Cooldown kWheel{key::cooldownWheel, Cooldown::kWheelHours * 3600LL};

TEST(Cooldown, EndsAcrossMidnightMonthAndYear) {
    const struct {
        Cooldown cooldown;
        DateTime taken, end;
    } cases[] = {
        {kFree, {2026, 12, 31, 23, 50, 0}, {2027, 1, 1, 0, 30, 0}},
        {kFree, {2026, 3, 14, 23, 59, 59}, {2026, 3, 15, 0, 39, 59}},
        {kWheel, {2026, 2, 28, 18, 0, 0}, {2026, 3, 1, 18, 0, 0}},
        {kWheel, {2028, 2, 28, 18, 0, 0}, {2028, 2, 29, 18, 0, 0}},
        {kWheel, {2026, 12, 31, 12, 30, 5}, {2027, 1, 1, 12, 30, 5}},
    };
    // The free coins take 40 minutes, so 23:50 on 31 December ends at 0:30 in the next year. The
    // wheel's 24 hours from 28 February end on 1 March in 2026 but on the 29th in the leap year
    // 2028.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.taken.toString());
        auto store = Prefs::inMemory();
        Prefs& prefs = *store;
        c.cooldown.start(prefs, c.taken);
        EXPECT_EQ(prefs.getInt(key::cooldown("year", c.cooldown.suffix)), c.end.year);
        EXPECT_EQ(prefs.getInt(key::cooldown("day", c.cooldown.suffix)), c.end.day);
        ASSERT_TRUE(c.cooldown.end(prefs, c.taken).has_value());
        EXPECT_EQ(*c.cooldown.end(prefs, c.taken), c.end);
        EXPECT_EQ(c.cooldown.secondsLeft(prefs, c.taken.addSeconds(1)), c.cooldown.lengthSeconds - 1);
        EXPECT_EQ(c.cooldown.secondsLeft(prefs, c.end), 0);
        EXPECT_EQ(c.cooldown.secondsLeft(prefs, c.end.addDays(30)), 0) << "passed while closed: ready";
    }
}

TEST(Cooldown, CountdownTextFormat) {
    const struct {
        int64_t seconds;
        const char* text;
    } cases[] = {{24 * 3600 - 1, "23:59:59"},
                 {40 * 60, "0:40:00"},
                 {65, "0:01:05"},
                 {9, "0:00:09"},
                 {600, "0:10:00"},
                 {0, "0:00:00"},
                 {-3, "0:00:00"},
                 {30 * 3600, "30:00:00"}};
    // Hours are neither padded nor wrapped at a day (30 hours is 30:00:00), and a negative rest
    // shows as zero.
    for (const auto& c : cases) EXPECT_EQ(countdownText(c.seconds), c.text) << c.seconds;
}

TEST(Cooldown, MissingBrokenOrImpossibleEndsAreNoCooldown) {
    const DateTime now{2026, 6, 1, 12, 0, 0};
    const struct {
        const char* what;
        int fields[6];
    } cases[] = {
        {"never started", {0, 0, 0, 0, 0, 0}},        {"month 13", {2026, 13, 1, 12, 10, 0}},
        {"31 June", {2026, 6, 31, 12, 10, 0}},        {"hour 24", {2026, 6, 1, 24, 10, 0}},
        {"negative minute", {2026, 6, 1, 12, -5, 0}}, {"a day ahead of a 40-minute cooldown", {2026, 6, 2, 12, 0, 0}},
        {"year 30000", {30000, 1, 1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto store = Prefs::inMemory();
        Prefs& prefs = *store;
        // The fields go in from year to second, past start(), which would store a real date.
        for (int i = 0; i < 6; ++i) prefs.setInt(key::cooldown(key::cooldownFields[i], "_free"), c.fields[i]);
        EXPECT_FALSE(kFree.end(prefs, now).has_value());
        EXPECT_EQ(kFree.secondsLeft(prefs, now), 0);
    }
}

// The limit on how far ahead an end may lie is inclusive: 2400 seconds left of 2400 is still a
// cooldown.
TEST(Cooldown, AnEndExactlyOneCooldownAheadStillCounts) {
    const DateTime now{2026, 6, 1, 12, 0, 0};
    auto store = Prefs::inMemory();
    Prefs& prefs = *store;
    kFree.start(prefs, now);
    EXPECT_EQ(kFree.secondsLeft(prefs, now), Cooldown::kFreeCoinsSeconds);
}

}  // namespace
}  // namespace nv
