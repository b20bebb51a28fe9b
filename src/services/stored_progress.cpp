/*
 * Reads and raises progress values through Prefs, giving each key its own allowed range.
 */
#include "services/stored_progress.hpp"

#include "engine/core/prefs.hpp"

namespace nv {

int StoredProgress::activeLevel(const Prefs& p) { return p.getIntInRange(key::activeLevel, -1, kLastLevelIndex); }

// A count, so its top is one above the last index: index 350029 gives 350030 levels.
int StoredProgress::unlockedLevels(const Prefs& p) { return p.getIntInRange(key::level, 1, kLastLevelIndex + 1); }

int StoredProgress::levelStars(const Prefs& p, int levelIndex) {
    return p.getIntInRange(key::levelStars(levelIndex), 0, 3);
}

int StoredProgress::count(const Prefs& p, const char* counterKey) { return p.getIntInRange(counterKey, 0, kMaxCount); }

int StoredProgress::addToCount(Prefs& p, const char* counterKey, int amount) {
    return p.addInt(counterKey, amount, 0, kMaxCount);
}

}  // namespace nv
