#pragma once
// The progress values the game adds to or shows, read within the range it can
// use: a value outside (a corrupt or hand-edited store) reads as absent, with
// one warning, so nothing overflows and no start is blocked by it.
#include "services/pref_keys.hpp"

namespace nv {

class Prefs;

class StoredProgress {
public:
    /// The highest level index: the level select pages no further than page 5000, which ends here.
    static constexpr int kLastLevelIndex = 70 * 4999 + 99;
    /// The top of every counter (wins, wheel stars, explosion damage, best line): far above real
    /// play, far enough below the integer's end that adding to it cannot overflow.
    static constexpr int kMaxCount = 1'000'000'000;

    /// "activeLevel": a level index, or -1 for the endless mode; unusable reads as absent (0).
    static int activeLevel(const Prefs& p);
    /// "level": the number of unlocked levels, 1 to kLastLevelIndex + 1; unusable reads as absent (0).
    static int unlockedLevels(const Prefs& p);
    /// The best star count of level index `levelIndex`, 0 to 3.
    static int levelStars(const Prefs& p, int levelIndex);
    /// A counter key, 0 to kMaxCount.
    static int count(const Prefs& p, const char* counterKey);
    /// Adds `amount` to a counter key, staying within 0 to kMaxCount; returns the new value.
    static int addToCount(Prefs& p, const char* counterKey, int amount);
};

}  // namespace nv
