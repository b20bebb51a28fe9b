/*
 * Pins down how a tile's type and health code turn into the traits the game builds it from. The
 * code's meaning depends on the type: strength for a plain brick, strength and line direction
 * together for an exploding one, direction alone for lightning. The tables go through describe,
 * and one test sends explodingCode's result back through it.
 */
#include <gtest/gtest.h>

#include <optional>

#include "game/tile_code.hpp"

namespace nv {
namespace {

TEST(TileCodeExploding, HealthCodeCarriesHealthAndLineDirection) {
    struct Case {
        int code;
        int health;
        bool up;
        bool both;
    };
    // The last digit is the direction and the rest is the health: 41 splits into health 4 and
    // digit 1, 127 into health 12 and digit 7. Code 1 has nothing before its digit, so the health
    // is 0.
    const Case cases[] = {
        {41, 4, false, false},   // sideways
        {40, 4, true, false},    // upwards
        {42, 4, false, true},    // both lines
        {127, 12, false, true},  // any other last digit is both lines
        {1, 0, false, false},
    };
    for (const Case c : cases) {
        SCOPED_TRACE(c.code);
        const TileTraits t = TileCode::describe(TileCode::kExploding, c.code);
        EXPECT_EQ(t.kind, TileKind::ExplodingBrick);
        EXPECT_TRUE(t.countsAsBrick);
        EXPECT_EQ(t.health, c.health);
        EXPECT_EQ(t.directionUp, c.up);
        EXPECT_EQ(t.explosiveDouble, c.both);
    }
}

TEST(TileCodeExploding, TheWriterAndTheReaderAgree) {
    for (int health : {1, 4, 9, 37}) {
        for (int dir = 0; dir < 3; ++dir) {
            // Direction 0 is upwards, 2 is both lines, and 1 leaves both flags off, which means
            // sideways.
            const bool up = dir == 0, both = dir == 2;
            const TileTraits t = TileCode::describe(TileCode::kExploding, TileCode::explodingCode(health, up, both));
            EXPECT_EQ(t.health, health);
            EXPECT_EQ(t.directionUp, up);
            EXPECT_EQ(t.explosiveDouble, both);
        }
    }
}

TEST(TileCodeDescribe, EachCodeMakesItsTile) {
    struct Case {
        int type;
        int code;
        TileKind kind;
        int templateIndex;
        bool brick;
        int health;
    };
    // The template index is the type less one, and types outside 1 to 10 are empty with index -1.
    // The code becomes health for bricks only: lightning with code 1 still has health 0.
    const Case cases[] = {
        {0, 9, TileKind::Empty, -1, false, 0},       {11, 3, TileKind::Empty, -1, false, 0},
        {-2, 3, TileKind::Empty, -1, false, 0},      {1, 5, TileKind::Brick, 0, true, 5},
        {3, 17, TileKind::Brick, 2, true, 17},       {5, 2, TileKind::Brick, 4, true, 2},
        {7, 0, TileKind::LauncherTile, 6, false, 0}, {8, 1, TileKind::LightningTile, 7, false, 0},
        {9, 0, TileKind::PlusOneBall, 8, false, 0},  {10, 0, TileKind::PlusTwoBalls, 9, false, 0},
    };
    for (const Case c : cases) {
        SCOPED_TRACE(c.type);
        const TileTraits t = TileCode::describe(c.type, c.code);
        EXPECT_EQ(t.kind, c.kind);
        EXPECT_EQ(t.templateIndex, c.templateIndex);
        EXPECT_EQ(t.countsAsBrick, c.brick);
        EXPECT_EQ(t.health, c.health);
    }
}

TEST(TileCodeLightning, HealthCodeSetsTheLines) {
    struct Case {
        int code;
        // An unset flag is not equal to false, so an unknown code such as 5 cannot pass for code
        // 2.
        std::optional<bool> yukari, yana;
    };
    const Case cases[] = {
        {0, true, false},
        {1, false, true},
        {2, false, false},  // both flags off is how the tile reads "both lines"
        {5, std::nullopt, std::nullopt},
        {-1, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const TileTraits t = TileCode::describe(TileCode::kLightning, c.code);
        EXPECT_EQ(t.yukari, c.yukari);
        EXPECT_EQ(t.yana, c.yana);
    }
}

}  // namespace
}  // namespace nv
