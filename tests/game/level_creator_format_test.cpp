/*
 * Checks how the designer's cells become a level seed, and that the game's own reader gets the
 * same cells back. A cell is a palette index and a health; pairFor turns it into two numbers,
 * writeLevelSeed joins the pairs with commas, and withBallCount appends the ball count as the last
 * number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "game/level_creator_format.hpp"
#include "game/level_seed.hpp"

namespace nv {
namespace {

TEST(LevelCreatorFormatPalette, EachPaletteIndexWritesItsPair) {
    struct Case {
        int palette;
        TilePair pair;
    };
    // Palettes 11 to 13 put a digit behind the health, so health 7 becomes 71, 70 and 72. Indices
    // outside the palette give an empty pair.
    const Case cases[] = {
        {0, {0, 0}},   {1, {1, 7}},   {2, {5, 7}},   {3, {4, 7}},  {4, {3, 7}},  {5, {2, 7}},
        {6, {9, 7}},   {7, {8, 7}},   {8, {8, 7}},   {9, {8, 7}},  {10, {7, 7}}, {11, {6, 71}},
        {12, {6, 70}}, {13, {6, 72}}, {14, {10, 7}}, {15, {0, 0}}, {-1, {0, 0}}, {-13, {0, 0}},
    };
    for (const Case c : cases) EXPECT_EQ(LevelCreatorFormat::pairFor(c.palette, 7), c.pair) << "palette " << c.palette;
}

TEST(LevelCreatorFormatPalette, TheDesignerRenamesEmptyLightningAndExplodingCells) {
    // Palette 9 writes the same pair as 7 and 8, yet only 9 is marked here.
    for (int p = -2; p < LevelCreatorFormat::kPaletteSize; ++p)
        EXPECT_EQ(LevelCreatorFormat::isUnnecessary(p), p == 0 || (p >= 9 && p <= 13)) << "palette " << p;
}

TEST(LevelCreatorFormatWrite, JoinsCellsWithoutATrailingComma) {
    const std::vector<DesignerCell> cells{{1, 3}, {12, 4}, {0, 9}};
    // Cell {12, 4} becomes 6,40, and the empty cell drops its health of 9.
    EXPECT_EQ(LevelCreatorFormat::writeLevelSeed(cells), "1,3,6,40,0,0");
    EXPECT_EQ(LevelCreatorFormat::writeLevelSeed({}), "");
    EXPECT_EQ(LevelCreatorFormat::withBallCount("1,3,6,40,0,0", 8), "1,3,6,40,0,0,8");
    EXPECT_EQ(LevelCreatorFormat::withBallCount("", 8), "8");
}

// A whole designer grid with random palette cells reads back, cell for cell, as written.
TEST(LevelCreatorFormatWrite, AFullGridReadsBackAsWritten) {
    // The fixed seed makes the same grid on every run.
    Random rng(7);
    std::vector<DesignerCell> cells(153);
    for (DesignerCell& c : cells) c = {rng.range(-3, LevelCreatorFormat::kPaletteSize), rng.range(0, 300)};
    // An empty last cell fixes the ending that is checked below.
    cells.back() = {0, 5};
    const std::string cellPart = LevelCreatorFormat::writeLevelSeed(cells);
    EXPECT_EQ(std::count(cellPart.begin(), cellPart.end(), ','), 305);  // 306 numbers
    EXPECT_TRUE(cellPart.ends_with(",0,0"));

    const LevelResult<ParsedSeed> r = LevelSeed::read(LevelCreatorFormat::withBallCount(cellPart, 40));
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_FALSE(r.value().repaired);
    EXPECT_EQ(r.value().ballCount, 40);
    ASSERT_EQ(r.value().pairs.size(), cells.size());
    for (size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(r.value().pairs[i], LevelCreatorFormat::pairFor(cells[i].currentIndex, cells[i].health)) << i;
}

}  // namespace
}  // namespace nv
