/*
 * Turns a count of unlocked levels into map places: 180 gives page 180 / 70 + 1 = 3, row 39 / 5 =
 * 7, scroll position 1 - 0.068 * 4 = 0.728 and 40 unlocked buttons there.
 */
#include "economy/level_paging.hpp"

#include <algorithm>

namespace nv {

int LevelPaging::pageOf(int level) { return level <= 100 ? level / 100 + 1 : level / kPageStep + 1; }

int LevelPaging::rowOf(int level) {
    const float r =
        level <= 99 ? static_cast<float>(level - 1) / 5.0f : static_cast<float>(level % kPageStep - 1) / 5.0f;
    return static_cast<int>(r);  // toward zero
}

float LevelPaging::positionOfRow(int row) { return row == 1 ? 1.0f : 1.0f - kRowStep * static_cast<float>(row - 3); }

int LevelPaging::unlockedOn(int page, int level) { return std::clamp(level - firstIndexOf(page), 0, kButtons); }

}  // namespace nv
