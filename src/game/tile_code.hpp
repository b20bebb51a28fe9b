#pragma once
// The tile type codes of tile lists and what a (type, health code) pair makes.
#include <optional>

namespace nv {

enum class TileKind { Empty, Brick, ExplodingBrick, LauncherTile, LightningTile, PlusOneBall, PlusTwoBalls };

/// What one pair of a tile list creates in its cell.
struct TileTraits {
    TileKind kind = TileKind::Empty;
    int templateIndex = -1;      // element of the tile templates to copy (type code - 1), -1 for none
    bool countsAsBrick = false;  // goes to the field's brick list (decides the win) rather than its tiles
    int health = 0;              // bricks only
    // Exploding bricks: line upwards, or sideways; explosiveDouble means both lines.
    bool directionUp = false;
    bool explosiveDouble = false;
    // Lightning tiles: unset fields keep the template's values.
    std::optional<bool> yukari;
    std::optional<bool> yana;
};

class TileCode {
public:
    static constexpr int kEmpty = 0;
    static constexpr int kBrick = 1;  // 2 to 5 are its look variants
    static constexpr int kLastBrickVariant = 5;
    static constexpr int kExploding = 6;
    static constexpr int kLauncher = 7;
    static constexpr int kLightning = 8;
    static constexpr int kPlusOne = 9;
    static constexpr int kPlusTwo = 10;

    /// The tile that `type` with `healthCode` creates; codes outside 1 to 10 leave the cell empty.
    static TileTraits describe(int type, int healthCode);
    /// The health code of an exploding brick with `health` whose line goes up, sideways or both.
    static int explodingCode(int health, bool up, bool both) { return health * 10 + (both ? 2 : up ? 0 : 1); }
};

}  // namespace nv
