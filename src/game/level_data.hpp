#pragma once
// The level data file: a JSON object {"leveldataList": [{"levelseed": "..."}, ...]};
// element i is the seed of level index i.
#include <string>
#include <string_view>
#include <vector>

#include "game/level_result.hpp"
#include "game/level_seed.hpp"

namespace nv {

class LevelData {
public:
    std::vector<LevelSeed> leveldataList;

    /// Level indices up to this one play their own seed.
    static constexpr int kLastOwnSeed = 99;
    /// Later indices cycle through the seeds from this one to kLastOwnSeed.
    static constexpr int kFirstCycledSeed = 65;

    /// The level data in `text`, or why it is not level data.
    static LevelResult<LevelData> fromJson(std::string_view text);
    /// The file's JSON text (one seed per element, indented).
    std::string toJson() const;

    /// The element that level index `levelIndex` plays: its own up to 99, then 65 to 99 in a cycle.
    static int seedIndexFor(int levelIndex);
    /// The seed string that level index `levelIndex` plays, or why there is none.
    LevelResult<std::string> seedForLevel(int levelIndex) const;
    /// Element `index` of the list itself, without the cycle.
    LevelResult<std::string> seedAt(int index) const;
};

}  // namespace nv
