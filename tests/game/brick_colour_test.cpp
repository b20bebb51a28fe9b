/*
 * Checks which outline and glow colours a brick takes for its health, and that the palette behind
 * them can be read on the night field. The table tests play a small level, take its one brick and
 * run a colouring rule on its sprites for a list of healths, comparing the result with entries of
 * the live colour tables. One test goes through real hits instead, to show when the start rule
 * hands over to the play rule. The palette test needs no level.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/gfx/sprite_renderer.hpp"
#include "field/box_script.hpp"
#include "field/boxes_script.hpp"
#include "game/game_controller.hpp"
#include "level_file_world.hpp"
#include "scenes/palette.hpp"

namespace nv {
namespace {

using test::seedOf;
using test::tileAt;

// Painted on before each case, so a rule that leaves a sprite alone can be told from one that
// writes a colour. It works only while no table entry has this same RGB.
constexpr Color kSentinel{0.123f, 0.456f, 0.789f, 0.5f};
constexpr int kUnchanged = -1;

// Exact comparison is right here because colours are copied from a table and not computed. Alpha
// is left out and checked separately.
bool sameRgb(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

struct Band {
    int health;
    int outline;  // index into startColor, or kUnchanged
    int glow;     // index into glowColor, or kUnchanged
};

// SetUp plays a level for each test, so a test may change the colour tables of the live
// boxesScript.
class BrickColours : public ::testing::Test {
protected:
    void SetUp() override {
        world_.play({seedOf({{0, 0, 1, 5}}, 3)});
        // One frame runs before the tile is looked up.
        world_->step(1);
        brick_ = tileAt(0, 0)->getComponent<boxScript>();
    }
    // Paints the brick's own outline and glow with `rule` for each case and checks the colours it took.
    template <class Rule>
    void expectBands(const std::vector<Band>& cases, Rule rule) {
        boxesScript& f = *boxesScript::instance;
        SpriteRenderer* outline = brick_->sprites[0];
        SpriteRenderer* glow = brick_->sprites[2];
        for (const Band& c : cases) {
            // Both sprites are reset for every case; otherwise a colour left by the previous
            // health could pass for a correct result.
            outline->color = kSentinel;
            glow->color = kSentinel;
            rule(f, c.health, outline, glow);
            const Color wantOutline =
                c.outline == kUnchanged ? kSentinel : f.startColor[static_cast<size_t>(c.outline)];
            const Color wantGlow = c.glow == kUnchanged ? kSentinel : f.glowColor[static_cast<size_t>(c.glow)];
            EXPECT_TRUE(sameRgb(outline->color, wantOutline)) << "health " << c.health << ": outline";
            EXPECT_TRUE(sameRgb(glow->color, wantGlow)) << "health " << c.health << ": glow";
            EXPECT_EQ(outline->color.a, kSentinel.a) << "the rules change the hue, not the alpha";
        }
    }
    test::LevelFileWorld world_;
    boxScript* brick_ = nullptr;
};

// The outline index equals health / 8 in integer division, which rounds toward zero: -7 gives 0,
// 63 gives 7, while -8 and 64 fall outside 0 to 7 and change nothing. The glow has its own
// mapping, in which some neighbouring bands share an entry, such as 2 for healths 8 to 23.
TEST_F(BrickColours, PlayRuleByBandsOfEight) {
    expectBands({{-8, kUnchanged, kUnchanged},
                 {-7, 0, 0},
                 {-1, 0, 0},
                 {0, 0, 0},
                 {7, 0, 0},
                 {8, 1, 2},
                 {15, 1, 2},
                 {16, 2, 2},
                 {23, 2, 2},
                 {24, 3, 3},
                 {32, 4, 5},
                 {39, 4, 5},
                 {40, 5, 5},
                 {48, 6, 6},
                 {56, 7, 7},
                 {63, 7, 7},
                 {64, kUnchanged, kUnchanged},
                 {1000, kUnchanged, kUnchanged}},
                [](boxesScript& f, int h, SpriteRenderer* o, SpriteRenderer* g) { f.controllColors(h, o, g); });
}

// Past 2, (health / 3) mod 7 + 1: the colours cycle every 21 points and 0 is never reused.
TEST_F(BrickColours, StartRuleCyclesEveryTwentyOnePoints) {
    // For example 20 / 3 is 6, giving colour 7, and 21 / 3 is 7, which wraps to 0 and gives colour
    // 1. Health 3 starts at colour 2, so colour 1 first appears at 21.
    expectBands({{-5, 0, 0},
                 {0, 0, 0},
                 {2, 0, 0},
                 {3, 2, 2},
                 {5, 2, 2},
                 {6, 3, 3},
                 {10, 4, 4},
                 {18, 7, 7},
                 {20, 7, 7},
                 {21, 1, 1},
                 {23, 1, 1},
                 {24, 2, 2},
                 {42, 1, 1},
                 {62, 7, 7},
                 {63, 1, 1}},
                [](boxesScript& f, int h, SpriteRenderer* o, SpriteRenderer* g) { f.controllColorsForStart(h, o, g); });
}

// Health 10 starts with colour 10 / 3 + 1 = 4. The hit takes it to 9, which the play rule puts in
// band 1, with outline 1 and glow 2.
TEST_F(BrickColours, ABrickStartsInTheStartColoursAndTakesThePlayColoursWhenHit) {
    world_.play({seedOf({{0, 0, 1, 10}, {0, 1, 1, 64}}, 3)});
    world_->step(1);
    const boxesScript& f = *boxesScript::instance;
    auto* ten = tileAt(0, 0)->getComponent<boxScript>();
    EXPECT_TRUE(sameRgb(ten->sprites[0]->color, f.startColor[4]));
    EXPECT_TRUE(sameRgb(ten->sprites[2]->color, f.glowColor[4]));
    ten->hitFunc();
    EXPECT_TRUE(sameRgb(ten->sprites[0]->color, f.startColor[1]));
    EXPECT_TRUE(sameRgb(ten->sprites[2]->color, f.glowColor[2]));
    // 64 is past the play rule's last band: one hit leaves its colours, the next band takes over at 63.
    auto* high = tileAt(0, 1)->getComponent<boxScript>();
    // Copied before the hit, as the sprite's colour is about to be overwritten. By the start rule
    // 64 gives colour 1, so the change to 7 is visible.
    const Color started = high->sprites[0]->color;
    high->hitFunc();
    EXPECT_TRUE(sameRgb(high->sprites[0]->color, f.startColor[7]));
    EXPECT_FALSE(sameRgb(started, f.startColor[7]));
}

TEST_F(BrickColours, AnEmptyOutlineTableSwitchesColouringOff) {
    // Only the outline table is emptied. The glow table stays filled, yet the glow must keep its
    // colour too, under both rules.
    boxesScript::instance->startColor.clear();
    expectBands({{5, kUnchanged, kUnchanged}, {30, kUnchanged, kUnchanged}},
                [](boxesScript& f, int h, SpriteRenderer* o, SpriteRenderer* g) { f.controllColors(h, o, g); });
    expectBands({{5, kUnchanged, kUnchanged}},
                [](boxesScript& f, int h, SpriteRenderer* o, SpriteRenderer* g) { f.controllColorsForStart(h, o, g); });
}

// WCAG contrast of two colours, to check the neon bands read on the night-blue field.
float luminance(const Color& c) {
    // Turns a gamma-encoded sRGB channel into linear light, which the weighted sum below requires.
    auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
float contrast(const Color& a, const Color& b) {
    // The lighter colour goes on top, so the order of arguments does not matter. The result runs
    // from 1 for equal colours to 1.05 / 0.05 = 21 for white on black.
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

TEST(BrickPalette, EightDistinctOutlinesAndTwentyFourGlowsThatReadOnTheNightField) {
    const auto outlines = palette::startColors();
    const auto glows = palette::glowColors();
    ASSERT_EQ(outlines.size(), 8u);
    // This must stop the test on failure, since the loop below indexes the glows by outline
    // number.
    ASSERT_GE(glows.size(), 24u) << "the break sparks pick any of 24 glow colours";
    for (size_t i = 0; i < outlines.size(); ++i) {
        EXPECT_GE(contrast(outlines[i], palette::kNight), 4.5f) << "outline " << i;
        EXPECT_GE(contrast(glows[i], palette::kNight), 4.5f) << "glow " << i;
        // Comparing only with earlier outlines covers each pair once and never a colour with
        // itself.
        for (size_t k = 0; k < i; ++k)
            EXPECT_FALSE(sameRgb(outlines[i], outlines[k])) << "outlines " << k << " and " << i;
    }
}

}  // namespace
}  // namespace nv
