/*
 * Exercises parseLevelList, which reads comma-separated indices and ranges into a sorted list
 * without duplicates, or refuses the whole text and gives a reason.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/level_list.hpp"

namespace nv::tools {
namespace {

TEST(LevelList, ReadsIndicesAndRangesSortedAndOnce) {
    const struct {
        const char* text;
        std::vector<int> levels;
    } cases[] = {
        {"0", {0}}, {"9", {9}}, {"3,1", {1, 3}}, {"2-4", {2, 3, 4}}, {"7,2-4,3,7", {2, 3, 4, 7}}, {"5-5", {5}},
    };
    for (const auto& c : cases) {
        std::string why;
        // The set has 10 levels, so 9 is the last valid index.
        const auto levels = parseLevelList(c.text, 10, why);
        ASSERT_TRUE(levels) << c.text << ": " << why;
        EXPECT_EQ(*levels, c.levels) << c.text;
    }
}

TEST(LevelList, RefusesWhatIsNoIndexOfTheSet) {
    // One bad end is enough: "2-10" starts inside the set and stops one past it.
    for (const char* text : {"", ",", "1,", "10", "-1", "4-2", "3-", "-", "x", "3x", "1-x", "1-2-3", " 1", "2-10"}) {
        std::string why;
        EXPECT_FALSE(parseLevelList(text, 10, why)) << "'" << text << "'";
        EXPECT_NE(why.find("0 to 9"), std::string::npos) << "'" << text << "': " << why;
    }
}

}  // namespace
}  // namespace nv::tools
