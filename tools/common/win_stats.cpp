/*
 * Judges win rates from small samples: an interval for one tally, a test between two, and means
 * with errors for groups, which riseBeyondNoise then compares.
 */
#include "common/win_stats.hpp"

#include <cmath>

namespace nv::tools {

Interval winInterval(const Tally& t, double z) {
    if (t.runs <= 0) return {};
    const double n = t.runs, p = t.rate(), z2 = z * z;
    // At the default z, 10 wins of 10 give a centre of 0.894 and a half width of 0.106, so about
    // 0.79 to 1.
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = z / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

bool differBeyondNoise(const Tally& a, const Tally& b, double z) {
    if (a.runs <= 0 || b.runs <= 0) return false;
    const double pooled = double(a.wins + b.wins) / (a.runs + b.runs);
    const double spread = std::sqrt(pooled * (1 - pooled) * (1.0 / a.runs + 1.0 / b.runs));
    // A spread of 0 means both won every run or both lost every run; dividing would give 0/0.
    if (spread == 0) return false;
    return std::fabs(a.rate() - b.rate()) / spread > z;
}

GroupRate groupRate(const std::vector<Tally>& levels) {
    GroupRate g;
    if (levels.empty()) return g;
    double variance = 0;
    for (const Tally& t : levels) {
        g.mean += t.rate();
        // Half a win either way, so a level won every time still counts some doubt.
        const double p = (t.wins + 0.5) / (t.runs + 1.0);
        // 0.25 is the most p * (1 - p) can be, so a level without runs adds the widest doubt while
        // its rate counts as 0.
        variance += t.runs > 0 ? p * (1 - p) / t.runs : 0.25;
    }
    const double k = double(levels.size());
    g.mean /= k;
    g.error = std::sqrt(variance) / k;
    return g;
}

bool riseBeyondNoise(const GroupRate& earlier, const GroupRate& later, double z) {
    return later.mean - earlier.mean > z * std::sqrt(earlier.error * earlier.error + later.error * later.error);
}

}  // namespace nv::tools
