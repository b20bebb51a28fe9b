/*
 * Checks the page arithmetic alone, without a scene: which page and row a level falls on, where
 * the view scrolls for it, and how many of a page's levels are unlocked.
 */
#include <gtest/gtest.h>

#include "economy/level_paging.hpp"

namespace nv {
namespace {

TEST(LevelPaging, PageRowAndScrollPositionOfTheHighestUnlockedLevel) {
    // From row 4 on, rows lie 0.068 apart: row 5 is at 0.864 and row 13 at 0.864 - 8 * 0.068 =
    // 0.32. Level 140 already counts as page 3, whose first level is 141, so nothing is unlocked
    // there.
    const struct {
        int level, page, row;
        float position;  // before the view clamps it to 0..1
        int unlockedOnPage;
    } cases[] = {
        {1, 1, 0, 1.204f, 1},    {5, 1, 0, 1.204f, 5},     {6, 1, 1, 1.0f, 6},      {23, 1, 4, 0.932f, 23},
        {95, 1, 18, -0.02f, 95}, {99, 1, 19, -0.088f, 99}, {100, 2, 5, 0.864f, 30}, {139, 2, 13, 0.32f, 69},
        {140, 3, 0, 1.204f, 0},  {150, 3, 1, 1.0f, 10},    {209, 3, 13, 0.32f, 69},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(LevelPaging::pageOf(c.level), c.page);
        EXPECT_EQ(LevelPaging::rowOf(c.level), c.row);
        EXPECT_NEAR(LevelPaging::positionOfRow(c.row), c.position, 1e-4f);
        EXPECT_EQ(LevelPaging::unlockedOn(c.page, c.level), c.unlockedOnPage);
    }
}

TEST(LevelPaging, PagesOverlapByThirtyLevels) {
    EXPECT_EQ(LevelPaging::firstIndexOf(1), 0);
    EXPECT_EQ(LevelPaging::firstIndexOf(2), 70);
    EXPECT_EQ(LevelPaging::firstIndexOf(3), 140);
    EXPECT_EQ(LevelPaging::unlockedOn(2, 150), 80) << "page 2 shows levels 71 to 170";
    EXPECT_EQ(LevelPaging::unlockedOn(1, 150), 100);
    EXPECT_EQ(LevelPaging::unlockedOn(3, 100), 0);
}

}  // namespace
}  // namespace nv
