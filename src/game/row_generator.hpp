#pragma once
// The endless mode's random rows: one row of 9 cells per line, healths rising
// with the line number.
#include <vector>

#include "game/tile_pair.hpp"

namespace nv {

class Random;

/// Where the next endless row goes.
struct EndlessFeed {
    bool recycleBottomRow = false;  // move the bottom row's cells to the top and clear them first
    int startLine = 0;              // rows above the bottom row that the new row fills
    int nextLine = 0;               // the line number the new row is generated for
};

class RowGenerator {
public:
    static constexpr int kRowCells = 9;
    static constexpr int kFieldRows = 10;  // rows of the endless field

    /// The pairs one row for line `line` is drawn from: a plus tile, maybe a lightning or launcher
    /// tile, 2 to 4 empty cells, a brick of health line or 2 x line, and bricks of health line;
    /// 9 pairs, 10 when it holds a launcher tile.
    static std::vector<TilePair> buildPool(Random& random, int line);
    /// buildPool into `pool` (emptied first), so that a reused list asks nothing of the heap.
    static void buildPool(Random& random, int line, std::vector<TilePair>& pool);
    /// Nine pairs drawn from `pool` without putting back, in draw order; a 10-pair pool leaves one out.
    static std::vector<TilePair> drawRow(std::vector<TilePair> pool, Random& random);
    /// drawRow into `row` (emptied first); the pairs drawn are taken out of `pool`.
    static void drawRow(std::vector<TilePair>& pool, Random& random, std::vector<TilePair>& row);
    /// One random endless row for line `line`: 9 pairs in random order.
    static std::vector<TilePair> createRandomTypes(Random& random, int line);
    /// createRandomTypes into `row`, drawn through `pool`: the same draws, no new lists.
    static void createRandomTypes(Random& random, int line, std::vector<TilePair>& pool, std::vector<TilePair>& row);
    /// Where the row fed after a volley goes, given the current line number before the feed.
    static EndlessFeed feedPlan(int currentLine);
};

}  // namespace nv
