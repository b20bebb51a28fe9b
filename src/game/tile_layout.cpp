/*
 * Counts back from the right end of the chosen row, so a short list leaves the upper cells of the
 * field free.
 */
#include "game/tile_layout.hpp"

namespace nv {

std::vector<PlacedTile> TileLayout::place(std::span<const TilePair> pairs, int fieldCells, int startLine) {
    std::vector<PlacedTile> out;
    place(pairs, fieldCells, startLine, out);
    return out;
}

void TileLayout::place(std::span<const TilePair> pairs, int fieldCells, int startLine, std::vector<PlacedTile>& out) {
    out.clear();
    out.reserve(pairs.size());
    // In a 90-cell field, 12 pairs with startLine 1 get lastCell 80 and firstCell 69.
    const int lastCell = fieldCells - 1 - kRowCells * startLine;
    const int firstCell = lastCell - static_cast<int>(pairs.size()) + 1;
    for (size_t i = 0; i < pairs.size(); ++i) {
        const int cell = firstCell + static_cast<int>(i);
        if (cell < 0) continue;
        out.push_back({cell, pairs[i]});
    }
}

}  // namespace nv
