#include "game/tile_code.hpp"

#include <string>

namespace nv {

TileTraits TileCode::describe(int type, int healthCode) {
    TileTraits s;
    if (type < kBrick || type > kPlusTwo) return s;
    s.templateIndex = type - 1;
    s.countsAsBrick = type <= kExploding;
    if (type <= kLastBrickVariant) {
        s.kind = TileKind::Brick;
        s.health = healthCode;
    } else if (type == kExploding) {
        // The direction is the last digit as written, so a negative code reads its digit too.
        s.kind = TileKind::ExplodingBrick;
        s.health = healthCode / 10;
        const char digit = std::to_string(healthCode).back();
        s.directionUp = digit == '0';
        s.explosiveDouble = digit != '0' && digit != '1';
    } else if (type == kLauncher) {
        s.kind = TileKind::LauncherTile;
    } else if (type == kLightning) {
        s.kind = TileKind::LightningTile;
        // Both false is how the lightning tile reads "both lines".
        if (healthCode >= 0 && healthCode <= 2) {
            s.yukari = healthCode == 0;
            s.yana = healthCode == 1;
        }
    } else {
        s.kind = type == kPlusOne ? TileKind::PlusOneBall : TileKind::PlusTwoBalls;
    }
    return s;
}

}  // namespace nv
