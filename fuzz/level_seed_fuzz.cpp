// Any bytes as a level seed: reading never crashes, and a seed accepted for play
// keeps every promise the game relies on.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/level_seed.hpp"
#include "game/tile_code.hpp"
#include "game/tile_layout.hpp"

namespace {

void require(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace nv;
    const std::string_view seed(reinterpret_cast<const char*>(data), size);
    const LevelResult<ParsedSeed> read = LevelSeed::read(seed);
    const LevelResult<ParsedSeed> played = LevelSeed::parse(seed);
    // Play only narrows what reads.
    require(read.ok() || !played.ok());
    if (read) require(read.value().pairs.size() <= static_cast<size_t>(TileLayout::kLevelCells));
    if (!played) return 0;
    const ParsedSeed& s = played.value();
    require(s.ballCount >= 1 && s.ballCount <= LevelSeed::kMaxBallCount);
    require(s.repaired == !s.repairs.empty());
    int bricks = 0;
    for (const TilePair& p : s.pairs) {
        const TileTraits t = TileCode::describe(p.type, p.health);
        if (!t.countsAsBrick) continue;
        ++bricks;
        // Every brick can be broken by hits, and none is out of reach.
        require(t.health >= 1 && t.health <= LevelSeed::kMaxBrickHealth);
    }
    require(bricks >= 1);
    for (const PlacedTile& c : s.cells()) require(c.cell >= 0 && c.cell < TileLayout::kLevelCells);
    return 0;
}
