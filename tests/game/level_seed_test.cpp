#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/level_seed.hpp"
#include "game/tile_layout.hpp"

namespace nv {
namespace {

std::string repeatPairs(int count, const std::string& pair) {
    std::string s;
    for (int i = 0; i < count; ++i) s += pair + ",";
    return s;
}

struct GoodSeed {
    const char* seed;
    std::vector<TilePair> pairs;
    int balls;
    bool repaired;
};

TEST(LevelSeedParse, ReadsPairsAndBallCount) {
    const GoodSeed cases[] = {
        {"1,5,0,0,3", {{1, 5}, {0, 0}}, 3, false},
        {"6,41,8,2,9,0,10,0,25", {{6, 41}, {8, 2}, {9, 0}, {10, 0}}, 25, false},
        // A last pair without its health code: health 0 goes in before the ball count.
        {"1,5,7,3", {{1, 5}, {7, 0}}, 3, true},
        {"1,3", {{1, 0}}, 3, true},
        {"12", {}, 12, false},
        {"-1,0,11,4,2", {{-1, 0}, {11, 4}}, 2, false},
    };
    for (const GoodSeed& c : cases) {
        SCOPED_TRACE(c.seed);
        const LevelResult<ParsedSeed> r = LevelSeed::parse(c.seed);
        ASSERT_TRUE(r.ok()) << r.error().message;
        EXPECT_EQ(r.value().pairs, c.pairs);
        EXPECT_EQ(r.value().ballCount, c.balls);
        EXPECT_EQ(r.value().repaired, c.repaired);
    }
}

struct BadSeed {
    std::string seed;
    LevelProblem problem;
    const char* mentions;
};

TEST(LevelSeedParse, RejectsWhatIsNotASeed) {
    const BadSeed cases[] = {
        {"1,x,3", LevelProblem::NotAnInteger, "element 2 (\"x\")"},
        {"1, 2,3", LevelProblem::NotAnInteger, "element 2"},
        {"1,2,,3", LevelProblem::NotAnInteger, "element 3"},
        {"", LevelProblem::NotAnInteger, "element 1"},
        {"1,2,3,", LevelProblem::NotAnInteger, "element 4"},
        {"1,2.5,3", LevelProblem::NotAnInteger, "element 2"},
        {"1,+2,3", LevelProblem::NotAnInteger, "element 2"},
        {"1,99999999999,3", LevelProblem::NotAnInteger, "element 2"},
        {"0x1,2,3", LevelProblem::NotAnInteger, "element 1"},
        {repeatPairs(154, "1,1") + "5", LevelProblem::TooManyPairs, "154 cells"},
        // The repair adds the 154th pair's health; it still does not fit.
        {repeatPairs(153, "1,1") + "1,5", LevelProblem::TooManyPairs, "154 cells"},
    };
    for (const BadSeed& c : cases) {
        SCOPED_TRACE(c.seed.substr(0, 40));
        const LevelResult<ParsedSeed> r = LevelSeed::parse(c.seed);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().problem, c.problem);
        EXPECT_NE(r.error().message.find(c.mentions), std::string::npos) << r.error().message;
    }
}

TEST(LevelSeedParse, AFullFieldOf153PairsFits) {
    const LevelResult<ParsedSeed> r = LevelSeed::parse(repeatPairs(153, "1,1") + "40");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value().pairs.size(), 153u);
    EXPECT_EQ(r.value().ballCount, 40);
}

TEST(LevelSeedParse, ALongBadElementIsCutInTheMessage) {
    const LevelResult<ParsedSeed> r = LevelSeed::parse("1," + std::string(5000, 'z') + ",3");
    ASSERT_FALSE(r.ok());
    EXPECT_LT(r.error().message.size(), 100u);
}

// Health codes count up in reading order, so each pair says where it belongs.
std::string countingSeed(int pairs) {
    std::string s;
    for (int i = 0; i < pairs; ++i) s += "1," + std::to_string(i) + ",";
    return s + "9";
}

TEST(LevelSeedCells, AFullSeedReadsTopLeftToBottomRight) {
    const LevelResult<ParsedSeed> r = LevelSeed::parse(countingSeed(153));
    ASSERT_TRUE(r.ok());
    const std::vector<PlacedTile> cells = r.value().cells();
    ASSERT_EQ(cells.size(), 153u);
    for (const PlacedTile& p : cells) EXPECT_EQ(p.cell, p.tile.health);
    EXPECT_EQ(TileLayout::rowOf(cells.front().cell), 0);
    EXPECT_EQ(TileLayout::columnOf(cells.front().cell), 0);
    EXPECT_EQ(TileLayout::rowOf(cells.back().cell), 16);
    EXPECT_EQ(TileLayout::columnOf(cells.back().cell), 8);
}

TEST(LevelSeedCells, AShortSeedFillsTheBottomCells) {
    const LevelResult<ParsedSeed> r = LevelSeed::parse(countingSeed(10));
    ASSERT_TRUE(r.ok());
    const std::vector<PlacedTile> cells = r.value().cells();
    ASSERT_EQ(cells.size(), 10u);
    // Ten pairs: the last cell of row 15, then the whole bottom row.
    EXPECT_EQ(cells.front().cell, 143);
    EXPECT_EQ(TileLayout::rowOf(143), 15);
    EXPECT_EQ(TileLayout::columnOf(143), 8);
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i].cell, 143 + static_cast<int>(i));
        EXPECT_EQ(cells[i].tile.health, static_cast<int>(i));
    }
}

TEST(TileLayoutPlace, AnEndlessRowGoesStartLineRowsAboveTheBottom) {
    std::vector<TilePair> row;
    for (int i = 0; i < 9; ++i) row.push_back({1, i});
    struct Case {
        int startLine;
        int firstCell;
    };
    for (const Case c : {Case{0, 81}, Case{1, 72}, Case{9, 0}}) {
        SCOPED_TRACE(c.startLine);
        const std::vector<PlacedTile> cells = TileLayout::place(row, TileLayout::kEndlessCells, c.startLine);
        ASSERT_EQ(cells.size(), 9u);
        for (int i = 0; i < 9; ++i) EXPECT_EQ(cells[i].cell, c.firstCell + i);
    }
}

TEST(TileLayoutPlace, PairsAboveTheFirstCellAreLeftOut) {
    const std::vector<TilePair> pairs(12, TilePair{1, 1});
    const std::vector<PlacedTile> cells = TileLayout::place(pairs, 9);
    ASSERT_EQ(cells.size(), 9u);
    EXPECT_EQ(cells.front().cell, 0);
    EXPECT_EQ(cells.back().cell, 8);
}

}  // namespace
}  // namespace nv
