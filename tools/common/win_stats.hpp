#pragma once
// How sure a win rate measured over a few runs is: its interval, and whether two levels or two
// blocks of levels differ by more than the runs' noise.
#include <vector>

namespace nv::tools {

/// z for a two-sided 90 % interval.
constexpr double kZ90 = 1.6449;

struct Tally {
    int wins = 0;
    int runs = 0;
    double rate() const { return runs > 0 ? double(wins) / runs : 0; }
};

struct Interval {
    double low = 0;
    double high = 1;
};

/// The Wilson score interval of `t`'s win rate at `z` (90 % by default); the whole of 0 to 1 without runs.
Interval winInterval(const Tally& t, double z = kZ90);

/// True when the win rates of `a` and `b` differ by more than chance explains at `z` (a pooled
/// two-proportion test); false when either has no runs or the two never differ at all.
bool differBeyondNoise(const Tally& a, const Tally& b, double z = kZ90);

/// The mean win rate of a group of levels and its standard error, each level's rate counting once.
struct GroupRate {
    double mean = 0;
    double error = 0;
};
GroupRate groupRate(const std::vector<Tally>& levels);

/// True when `later`'s mean is above `earlier`'s by more than their errors explain at `z`.
bool riseBeyondNoise(const GroupRate& earlier, const GroupRate& later, double z = kZ90);

}  // namespace nv::tools
