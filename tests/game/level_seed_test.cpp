/*
 * Checks the path from seed text to placed tiles: the text is split into type and health pairs
 * with a ball count last, and the pairs are then laid into cells, nine to a row. LevelSeed::parse
 * demands a playable level and raises brick health below 1, while LevelSeed::read keeps the
 * numbers as written, which is why the cell tests can use health 0. Cells count from the top-left
 * corner, and a short list is aligned to the bottom-right one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/level_seed.hpp"
#include "game/tile_code.hpp"
#include "game/tile_layout.hpp"

namespace nv {
namespace {

// Each pair, the last included, is followed by a comma, so a caller must append the ball count, or
// an unfinished pair and then the count.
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
    // The last element is the ball count, so an even number of elements means that the last pair
    // lacks its health. For type 6 the last digit picks the lines and the rest is the health: 41
    // is health 4 with digit 1. Raising 6,0 to health 1 therefore gives 10, and 6,1 gives 11,
    // while 6,5 and the negative codes end as 12.
    const GoodSeed cases[] = {
        {"1,5,0,0,3", {{1, 5}, {0, 0}}, 3, false},
        {"6,41,8,2,9,0,10,0,25", {{6, 41}, {8, 2}, {9, 0}, {10, 0}}, 25, false},
        // A last pair without its health code gets 0, which a tile keeps (a vertical lightning tile)...
        {"1,5,8,3", {{1, 5}, {8, 0}}, 3, true},
        // ... and a brick, which could never break at 0, turns into 1.
        {"1,3", {{1, 1}}, 3, true},
        {"-1,0,11,4,2,7,1", {{-1, 0}, {11, 4}, {2, 7}}, 1, false},
        // Bricks that could never break get health 1; exploding ones keep their lines.
        {"1,0,3,-7,1,-2147483648,9", {{1, 1}, {3, 1}, {1, 1}}, 9, true},
        {"6,0,6,1,6,5,6,-9,6,-2147483648,4", {{6, 10}, {6, 11}, {6, 12}, {6, 12}, {6, 12}}, 4, true},
        {"6,10,6,11,6,12,6,999992,5000", {{6, 10}, {6, 11}, {6, 12}, {6, 999992}}, 5000, false},
        {"1,99999,1", {{1, 99999}}, 1, false},
    };
    for (const GoodSeed& c : cases) {
        SCOPED_TRACE(c.seed);
        const LevelResult<ParsedSeed> r = LevelSeed::parse(c.seed);
        ASSERT_TRUE(r.ok()) << r.error().message;
        EXPECT_EQ(r.value().pairs, c.pairs);
        EXPECT_EQ(r.value().ballCount, c.balls);
        EXPECT_EQ(r.value().repaired, c.repaired);
        EXPECT_EQ(r.value().repairs.empty(), !c.repaired);
        // Decodes the repaired pairs again, so a type 6 brick is judged by its decoded health and
        // not by its raw code.
        for (const TilePair& p : r.value().pairs) {
            const TileTraits t = TileCode::describe(p.type, p.health);
            if (t.countsAsBrick) {
                EXPECT_GE(t.health, 1) << p.type << "," << p.health;
            }
        }
    }
}

TEST(LevelSeedParse, SaysWhichBricksItRaised) {
    // Pair numbers in the message count from 1. Pair 3 has health 0 too but is no brick, and pair
    // 4 is 6,3, whose health part is 3 / 10 = 0.
    const LevelResult<ParsedSeed> r = LevelSeed::parse("0,0,1,0,9,0,6,3,4");
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r.value().repairs.size(), 1u);
    EXPECT_EQ(r.value().repairs[0], "brick health below 1 raised to 1 at pairs 2, 4");
}

TEST(LevelSeedRead, KeepsWhatTheSeedSaysForTheDesigner) {
    // No brick, no ball and health 0: not playable, but an author's grid to show as written.
    const LevelResult<ParsedSeed> r = LevelSeed::read("9,0,1,0,6,3,0");
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r.value().pairs, (std::vector<TilePair>{{9, 0}, {1, 0}, {6, 3}}));
    EXPECT_EQ(r.value().ballCount, 0);
    EXPECT_FALSE(r.value().repaired);
    // A single element is a ball count with no pairs; parse turns the same text down for having no
    // brick.
    EXPECT_TRUE(LevelSeed::read("12").ok());
}

// The seed is a std::string here, unlike in GoodSeed, because some seeds are built at run time.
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
        // A volley of no balls, or of fewer than none, never ends; a huge one takes seconds to start.
        {"1,5,-3", LevelProblem::BadBallCount, "ball count -3 is outside 1 to 5000"},
        {"1,5,0", LevelProblem::BadBallCount, "ball count 0"},
        {"1,5,5001", LevelProblem::BadBallCount, "ball count 5001"},
        {"1,5,20000000", LevelProblem::BadBallCount, "ball count 20000000"},
        {"1,5,2147483647", LevelProblem::BadBallCount, "ball count 2147483647"},
        {"1,5,1,100000,3", LevelProblem::BadHealth, "pair 2 gives a brick health 100000, above 99999"},
        {"6,1000000,3", LevelProblem::BadHealth, "health 100000"},
        {"1,2147483647,3", LevelProblem::BadHealth, "pair 1"},
        // Nothing to break: the level could be neither won nor lost.
        {"12", LevelProblem::NoBricks, "no brick"},
        {"0,0,0,0,3", LevelProblem::NoBricks, "no brick"},
        {"9,0,10,0,7,0,8,2,11,5,-1,4,3", LevelProblem::NoBricks, "no brick"},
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
    // 153 is 17 rows of 9 cells, the largest number of pairs that parse accepts.
    const LevelResult<ParsedSeed> r = LevelSeed::parse(repeatPairs(153, "1,1") + "40");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value().pairs.size(), 153u);
    EXPECT_EQ(r.value().ballCount, 40);
}

TEST(LevelSeedParse, ALongBadElementIsCutInTheMessage) {
    // The error quotes the bad element, so without a cut all 5000 letters would end up in the
    // message.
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
    // Uses read, because parse would raise the first pair's health 0 to 1 and break the match
    // between health and position.
    const LevelResult<ParsedSeed> r = LevelSeed::read(countingSeed(153));
    ASSERT_TRUE(r.ok());
    const std::vector<PlacedTile> cells = r.value().cells();
    ASSERT_EQ(cells.size(), 153u);
    for (const PlacedTile& p : cells) EXPECT_EQ(p.cell, p.tile.health);
    EXPECT_EQ(TileLayout::rowOf(cells.front().cell), 0);
    EXPECT_EQ(TileLayout::columnOf(cells.front().cell), 0);
    // Rows count from the top here: cell 152 is row 152 / 9 = 16 and column 152 % 9 = 8.
    EXPECT_EQ(TileLayout::rowOf(cells.back().cell), 16);
    EXPECT_EQ(TileLayout::columnOf(cells.back().cell), 8);
}

TEST(LevelSeedCells, AShortSeedFillsTheBottomCells) {
    // The first used cell is 153 - 10 = 143, and 143 / 9 = 15 with remainder 8.
    const LevelResult<ParsedSeed> r = LevelSeed::read(countingSeed(10));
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
    // Twelve pairs would start at cell 9 - 12 = -3, so three are left out and the remaining nine
    // fill cells 0 to 8.
    const std::vector<PlacedTile> cells = TileLayout::place(pairs, 9);
    ASSERT_EQ(cells.size(), 9u);
    EXPECT_EQ(cells.front().cell, 0);
    EXPECT_EQ(cells.back().cell, 8);
}

}  // namespace
}  // namespace nv
