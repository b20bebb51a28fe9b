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
    bool repaired = false;             // the seed was changed to be read or played; `repairs` says how
    std::vector<std::string> repairs;  // one line per kind of change, for the log

    /// The pairs with their cells of the level field (the bottom pairs.size() cells).
    std::vector<PlacedTile> cells() const { return TileLayout::place(pairs, TileLayout::kLevelCells); }
};

class LevelSeed {
public:
    /// The most balls a level may start with: far above any designed level, low enough that a
    /// volley stays quick to build and play.
    static constexpr int kMaxBallCount = 5000;
    /// The highest brick health a seed may give (its face still shows every digit).
    static constexpr int kMaxBrickHealth = 99999;

    std::string levelseed;

    explicit LevelSeed(std::string _levelseed = {}) : levelseed(std::move(_levelseed)) {}

    /// This seed read for play (see parse), or why it cannot be played.
    LevelResult<ParsedSeed> parse() const { return parse(levelseed); }
    /// Reads `seed` as written, for the level designer: an even element count (a last pair without
    /// its health code) gets a 0 health inserted before the ball count; every element must be a
    /// decimal integer and the pairs must fit the 153 cells of the level field.
    static LevelResult<ParsedSeed> read(std::string_view seed);
    /// Reads `seed` for play: as read, and the ball count must lie in 1 to kMaxBallCount, no brick
    /// health may pass kMaxBrickHealth, and at least one brick must be placed. A brick whose health
    /// comes out below 1 (it could never break) is given health 1; an exploding one keeps its lines.
    static LevelResult<ParsedSeed> parse(std::string_view seed);
};

}  // namespace nv
