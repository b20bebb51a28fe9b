#pragma once
// A level's seed: comma-separated (type code, health code) pairs in reading
// order, then the number of balls the level starts with.
#include <string>
#include <string_view>
#include <vector>

#include "game/level_result.hpp"
#include "game/tile_layout.hpp"
#include "game/tile_pair.hpp"

namespace nv {

/// A seed read into its cells and ball count.
struct ParsedSeed {
    std::vector<TilePair> pairs;  // reading order: top-left first, the last pair is the bottom-right cell
    int ballCount = 0;
    bool repaired = false;  // the last pair lacked its health code and got 0

    /// The pairs with their cells of the level field (the bottom pairs.size() cells).
    std::vector<PlacedTile> cells() const { return TileLayout::place(pairs, TileLayout::kLevelCells); }
};

class LevelSeed {
public:
    std::string levelseed;

    explicit LevelSeed(std::string _levelseed = {}) : levelseed(std::move(_levelseed)) {}

    /// This seed read into cells and ball count, or why it cannot be played.
    LevelResult<ParsedSeed> parse() const { return parse(levelseed); }
    /// Reads `seed`: an even element count (a last pair without its health code) gets a 0 health
    /// inserted before the ball count; every element must be a decimal integer and the pairs must
    /// fit the 153 cells of the level field.
    static LevelResult<ParsedSeed> parse(std::string_view seed);
};

}  // namespace nv
