/*
 * Pins down how a level index is turned into a seed, and how the level list is read from and
 * written to JSON. The index cases go from the bare mapping to lookups in lists longer and shorter
 * than 100 seeds; the JSON cases go from text to LevelData and back. A failure comes back as a
 * result with a problem code and a message, and the rejection tests check both.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/level_data.hpp"

namespace nv {
namespace {

// Seed i is "1,i,3": a single brick whose health names the seed.
LevelData dataOf(int seeds) {
    LevelData d;
    for (int i = 0; i < seeds; ++i) d.leveldataList.emplace_back("1," + std::to_string(i) + ",3");
    return d;
}

TEST(LevelDataCycle, IndicesFrom100ReplaySeeds65To99) {
    struct Case {
        int level;
        int seed;
    };
    // From 100 on the index maps to 65 + (level - 100) % 35, so 1000 gives 65 + 900 % 35 = 65 + 25
    // = 90.
    const Case cases[] = {{0, 0},    {64, 64},  {65, 65},  {99, 99},  {100, 65}, {101, 66},
                          {134, 99}, {135, 65}, {169, 99}, {170, 65}, {1000, 90}};
    for (const Case c : cases) EXPECT_EQ(LevelData::seedIndexFor(c.level), c.seed) << "level index " << c.level;
}

TEST(LevelDataCycle, ALongerListStillCyclesFrom100) {
    // With 120 seeds, elements 100 to 119 exist but no index reaches them: 119 plays seed 65 + 19
    // = 84.
    const LevelData d = dataOf(120);
    struct Case {
        int level;
        const char* seed;
    };
    for (const Case c : {Case{99, "1,99,3"}, Case{100, "1,65,3"}, Case{119, "1,84,3"}, Case{135, "1,65,3"}}) {
        const LevelResult<std::string> s = d.seedForLevel(c.level);
        ASSERT_TRUE(s.ok()) << c.level;
        EXPECT_EQ(s.value(), c.seed) << "level index " << c.level;
    }
}

TEST(LevelDataCycle, AnIndexWithoutASeedIsAnError) {
    const LevelData d = dataOf(50);
    struct Case {
        int level;
        const char* mentions;
    };
    // The message names the mapped seed, so 120 is reported with 65 + 20 = 85, which a list of 50
    // lacks.
    for (const Case c : {Case{50, "no seed 50"}, Case{99, "no seed 99"}, Case{-1, "no seed -1"},
                         Case{120, "level index 120 plays seed 85"}}) {
        const LevelResult<std::string> s = d.seedForLevel(c.level);
        ASSERT_FALSE(s.ok()) << c.level;
        EXPECT_EQ(s.error().problem, LevelProblem::IndexOutOfRange);
        EXPECT_NE(s.error().message.find(c.mentions), std::string::npos) << s.error().message;
    }
}

TEST(LevelDataJson, ReadsTheSeedList) {
    const LevelResult<LevelData> d =
        LevelData::fromJson(R"({"leveldataList":[{"levelseed":"1,1,3"},{"levelseed":"6,41,0,0,5"}]})");
    // Stops the test on failure, before value() is used.
    ASSERT_TRUE(d.ok()) << d.error().message;
    ASSERT_EQ(d.value().leveldataList.size(), 2u);
    EXPECT_EQ(d.value().leveldataList[1].levelseed, "6,41,0,0,5");
}

TEST(LevelDataJson, WrittenDataReadsBack) {
    const LevelData d = dataOf(5);
    const LevelResult<LevelData> back = LevelData::fromJson(d.toJson());
    ASSERT_TRUE(back.ok()) << back.error().message;
    ASSERT_EQ(back.value().leveldataList.size(), 5u);
    // Compares element by element, so a changed order fails as well as a changed string.
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(back.value().leveldataList[i].levelseed, d.leveldataList[i].levelseed);
}

TEST(LevelDataJson, RejectsWhatIsNotLevelData) {
    struct Case {
        const char* text;
        LevelProblem problem;
        const char* mentions;
    };
    // BadJson is for text that does not parse, NotLevelData for valid JSON of the wrong shape.
    // Element numbers in the message count from 0, so a bad second element is "element 1".
    const Case cases[] = {
        {"", LevelProblem::BadJson, "not valid JSON"},
        {R"({"leveldataList":[{"levelseed":"1,1,3"})", LevelProblem::BadJson, "not valid JSON"},
        {"[1,2,3]", LevelProblem::NotLevelData, "\"leveldataList\""},
        {R"({"levels":[]})", LevelProblem::NotLevelData, "\"leveldataList\""},
        {R"({"leveldataList":{"levelseed":"1,1,3"}})", LevelProblem::NotLevelData, "\"leveldataList\""},
        {R"({"leveldataList":[{"levelseed":"1,1,3"},{"levelseed":5}]})", LevelProblem::NotLevelData, "element 1"},
        {R"({"leveldataList":[{"levelseed":"1,1,3"},"1,1,3"]})", LevelProblem::NotLevelData, "element 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const LevelResult<LevelData> d = LevelData::fromJson(c.text);
        ASSERT_FALSE(d.ok());
        EXPECT_EQ(d.error().problem, c.problem);
        EXPECT_NE(d.error().message.find(c.mentions), std::string::npos) << d.error().message;
    }
}

}  // namespace
}  // namespace nv
