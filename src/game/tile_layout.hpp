#pragma once
// Where the pairs of a tile list go in the brick field's cells.
#include <span>
#include <vector>

#include "game/tile_pair.hpp"

namespace nv {

/// A tile of a list with the field cell it goes into (cells count top row first, left to right).
struct PlacedTile {
    int cell = 0;
    TilePair tile;
    bool operator==(const PlacedTile&) const = default;
};

class TileLayout {
public:
    static constexpr int kRowCells = 9;
    static constexpr int kLevelCells = 153;   // 17 rows in level mode
    static constexpr int kEndlessCells = 90;  // 10 rows in endless mode

    /// The cells of `pairs` in a field of `fieldCells` cells, `startLine` rows above the bottom
    /// row: the last pair takes the right-most cell of that row, earlier pairs the cells before it.
    /// Pairs that would fall above the first cell are left out. Returned in list order.
    static std::vector<PlacedTile> place(std::span<const TilePair> pairs, int fieldCells, int startLine = 0);
    /// place into `out` (emptied first), so that a reused list asks nothing of the heap.
    static void place(std::span<const TilePair> pairs, int fieldCells, int startLine, std::vector<PlacedTile>& out);
    /// The row of a cell, counted from the top row (0).
    static int rowOf(int cell) { return cell / kRowCells; }
    /// The column of a cell, 0 (left) to 8.
    static int columnOf(int cell) { return cell % kRowCells; }
};

}  // namespace nv
