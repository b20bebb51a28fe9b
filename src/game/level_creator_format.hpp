#pragma once
// The level designer's seed writer: designer cells (palette index and health)
// become the cell part of a seed, in the form the level reader reads back.
#include <span>
#include <string>

#include "game/tile_pair.hpp"

namespace nv {

/// One cell of the designer grid.
struct DesignerCell {
    int currentIndex = 0;  // palette index 0 to 14; anything else writes an empty cell
    int health = 0;
};

class LevelCreatorFormat {
public:
    static constexpr int kPaletteSize = 15;  // the last entry, +2 balls, follows the 14 of the first palette

    /// The seed pair a designer cell writes; indices outside the palette write an empty cell.
    static TilePair pairFor(int paletteIndex, int health);
    /// The cell part of a seed: each cell's "type,health" in order, joined by "," (no ball count).
    static std::string writeLevelSeed(std::span<const DesignerCell> cells);
    /// The pairs as a seed's cell part, joined by ",".
    static std::string formatPairs(std::span<const TilePair> pairs);
    /// A whole seed: the cell part, ",", and the ball count.
    static std::string withBallCount(const std::string& cellPart, int ballCount);
    /// True for the designer cells that get the object name "0" (palette 0 and 9 to 13).
    static bool isUnnecessary(int paletteIndex) {
        return paletteIndex == 0 || (paletteIndex >= 9 && paletteIndex <= 13);
    }
};

}  // namespace nv
