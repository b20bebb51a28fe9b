/*
 * Checks the statistics that keep chance results from being read as real differences: the interval
 * around one win rate, the comparison of two tallies, and the rise from one group of levels to
 * another. The expected figures are fixed numbers, so a changed confidence level shows up here.
 */
#include "common/win_stats.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace nv::tools {
namespace {

TEST(WinStats, TheIntervalIsWilsonsAndStaysInsideZeroToOne) {
    struct Case {
        Tally t;
        double low, high;
    };
    // The figures fit z = 1.645, a two-sided 90 % interval: for 48 wins of 48 the low end is 48 /
    // (48 + 1.645 * 1.645) = 0.9467.
    const std::vector<Case> cases = {
        {{24, 48}, 0.3845, 0.6155}, {{48, 48}, 0.9467, 1.0}, {{0, 48}, 0.0, 0.0533},
        {{9, 10}, 0.6523, 0.9774},  {{0, 0}, 0.0, 1.0},  // nothing played: nothing known
    };
    for (const Case& c : cases) {
        const Interval i = winInterval(c.t);
        EXPECT_NEAR(i.low, c.low, 5e-4) << c.t.wins << "/" << c.t.runs;
        EXPECT_NEAR(i.high, c.high, 5e-4) << c.t.wins << "/" << c.t.runs;
    }
}

TEST(WinStats, TwoLevelsDifferOnlyBeyondTheNoiseOfTheirRuns) {
    struct Case {
        Tally a, b;
        bool differ;
    };
    const std::vector<Case> cases = {
        {{48, 48}, {48, 48}, false}, {{24, 48}, {30, 48}, false}, {{10, 48}, {30, 48}, true},
        {{30, 48}, {10, 48}, true},  {{5, 10}, {8, 10}, false},   {{0, 0}, {40, 48}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(differBeyondNoise(c.a, c.b), c.differ)
            << c.a.wins << "/" << c.a.runs << " " << c.b.wins << "/" << c.b.runs;
}

TEST(WinStats, ABlockRisesBeyondTheNoiseOnlyByMoreThanItsLevelsSpread) {
    // All ten levels share one tally, so 36 wins give a mean of 36 / 48 = 0.75. From 41 to 42 wins
    // the mean rises by about 0.02, from 30 to 42 by 0.25.
    const auto block = [](int wins) { return groupRate(std::vector<Tally>(10, Tally{wins, 48})); };
    EXPECT_NEAR(block(36).mean, 0.75, 1e-12);
    EXPECT_FALSE(riseBeyondNoise(block(41), block(42)));
    EXPECT_TRUE(riseBeyondNoise(block(30), block(42)));
    EXPECT_FALSE(riseBeyondNoise(block(42), block(30))) << "a fall is no rise";
    // A level won every time still has an error, so a rise to it can be noise.
    const GroupRate always = groupRate({Tally{48, 48}});
    EXPECT_GT(always.error, 0);
    EXPECT_FALSE(riseBeyondNoise(groupRate({Tally{46, 48}}), always));
}

}  // namespace
}  // namespace nv::tools
