/*
 * Checks the endless mode's row generator against fixed random seeds. Rows are made in two steps:
 * buildPool makes nine or ten pairs of type and health for a line, then drawRow picks nine of
 * them; createRandomTypes takes the same inputs and is checked for its size alone. The tests first
 * hold each pool to its limits and its brick health, then measure the odds over many rows, and end
 * with the plan for where a new row enters the field.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/random.hpp"
#include "game/row_generator.hpp"
#include "game/tile_code.hpp"

namespace nv {
namespace {

// Compares the type alone, so lightning tiles of either direction are counted together.
int countOf(const std::vector<TilePair>& pairs, int type) {
    return static_cast<int>(
        std::count_if(pairs.begin(), pairs.end(), [type](const TilePair& p) { return p.type == type; }));
}

// Both ends are included, which relies on the variants' codes following kBrick without a gap.
bool isBrick(const TilePair& p) { return p.type >= TileCode::kBrick && p.type <= TileCode::kLastBrickVariant; }

// Every pool, whatever the draws, has the shape the endless mode relies on.
TEST(RowGeneratorPool, HoldsNinePairsOrTenWithALauncher) {
    Random rng(11);
    for (int n = 0; n < 5000; ++n) {
        const int line = 1 + n % 40;
        const std::vector<TilePair> pool = RowGenerator::buildPool(rng, line);
        const int launchers = countOf(pool, TileCode::kLauncher);
        const int lightnings = countOf(pool, TileCode::kLightning);
        // The launcher comes on top of the nine other pairs instead of replacing one. The next
        // check allows one launcher or one lightning, not both.
        ASSERT_EQ(pool.size(), launchers ? 10u : 9u);
        ASSERT_LE(launchers + lightnings, 1);
        ASSERT_EQ(countOf(pool, TileCode::kPlusOne) + countOf(pool, TileCode::kPlusTwo), 1);
        ASSERT_EQ(countOf(pool, TileCode::kExploding), 0);
        const int empties = countOf(pool, TileCode::kEmpty);
        ASSERT_GE(empties, 2);
        ASSERT_LE(empties, 4);
        const int bricks = static_cast<int>(std::count_if(pool.begin(), pool.end(), isBrick));
        // The limits fit together: nine pairs less one plus tile, one lightning and four empties
        // leave 3 bricks, and less one plus tile and two empties leave 6.
        ASSERT_GE(bricks, 3);
        ASSERT_LE(bricks, 6);
        for (const TilePair& p : pool) {
            // Lightning is let through because its health field holds a direction code, not a
            // strength.
            if (!isBrick(p) && p.type != TileCode::kLightning) {
                ASSERT_EQ(p.health, 0);
            }
        }
    }
}

TEST(RowGeneratorPool, BrickHealthFollowsTheLine) {
    Random rng(12);
    for (int line : {1, 5, 37}) {
        SCOPED_TRACE(line);
        for (int n = 0; n < 500; ++n) {
            const std::vector<TilePair> pool = RowGenerator::buildPool(rng, line);
            int doubled = 0;
            for (const TilePair& p : pool) {
                if (!isBrick(p)) continue;
                ASSERT_TRUE(p.health == line || p.health == 2 * line) << p.health;
                if (p.health == 2 * line) {
                    ++doubled;
                    ASSERT_EQ(p.type, TileCode::kBrick);  // only the guaranteed brick doubles
                }
            }
            ASSERT_LE(doubled, 1);
        }
    }
}

TEST(RowGeneratorRow, DrawsNinePairsOutOfThePool) {
    Random rng(13);
    for (int n = 0; n < 2000; ++n) {
        const std::vector<TilePair> pool = RowGenerator::buildPool(rng, 3);
        std::vector<TilePair> row = RowGenerator::drawRow(pool, rng);
        ASSERT_EQ(row.size(), 9u);
        std::vector<TilePair> left = pool;
        for (const TilePair& p : row) {
            // Each drawn pair is struck off a copy of the pool, so a pair may come twice only if
            // the pool holds it twice.
            const auto it = std::find(left.begin(), left.end(), p);
            ASSERT_NE(it, left.end());
            left.erase(it);
        }
        // Nothing is left over from a pool of nine, and one pair from a pool of ten.
        ASSERT_EQ(left.size(), pool.size() - 9);
    }
}

// Shares over many seeded rows, each within a tolerance several standard deviations wide.
TEST(RowGeneratorShares, MatchTheEndlessModeOdds) {
    constexpr int kRows = 20000;
    // For a share near one half over 20000 rows the standard deviation is about 0.0035, so this is
    // a little over four of them.
    constexpr double kTolerance = 0.015;
    Random rng(2024);
    int plusTwo = 0, lightning = 0, horizontal = 0, launcherPools = 0, launcherRows = 0, doubled = 0;
    int empties[5] = {};
    int fillers = 0, variants = 0;
    int variantCount[6] = {};
    for (int n = 0; n < kRows; ++n) {
        constexpr int kLine = 4;
        const std::vector<TilePair> pool = RowGenerator::buildPool(rng, kLine);
        const std::vector<TilePair> row = RowGenerator::drawRow(pool, rng);
        plusTwo += countOf(pool, TileCode::kPlusTwo);
        const int light = countOf(pool, TileCode::kLightning);
        lightning += light;
        if (light)
            horizontal += std::any_of(pool.begin(), pool.end(), [](const TilePair& p) {
                return p.type == TileCode::kLightning && p.health == 1;
            });
        launcherPools += countOf(pool, TileCode::kLauncher);
        launcherRows += countOf(row, TileCode::kLauncher);
        // The array has slots 0 to 4, enough for the four empties a pool may hold at most.
        ++empties[countOf(pool, TileCode::kEmpty)];
        // One brick is the guaranteed plain one; the rest are fillers, a share of them variants.
        for (const TilePair& p : pool) {
            if (!isBrick(p)) continue;
            ++fillers;
            if (p.health == 2 * kLine) ++doubled;
            if (p.type != TileCode::kBrick) {
                ++variants;
                ++variantCount[p.type];
            }
        }
        // A pool of 5 bricks therefore adds 4 fillers.
        --fillers;
    }
    const auto share = [](int count, int of) { return static_cast<double>(count) / of; };
    EXPECT_NEAR(share(plusTwo, kRows), 0.14, kTolerance);
    EXPECT_NEAR(share(lightning, kRows), 0.21, kTolerance);
    // This share is taken over the roughly 4200 pools with lightning, not over all rows, so it
    // scatters more and gets twice the tolerance.
    EXPECT_NEAR(share(horizontal, lightning), 0.60, 2 * kTolerance);
    EXPECT_NEAR(share(launcherPools, kRows), 0.10, kTolerance);
    EXPECT_NEAR(share(launcherRows, launcherPools), 0.90, 2 * kTolerance);  // a 10-pair pool leaves one out
    EXPECT_NEAR(share(empties[4], kRows), 0.25, kTolerance);
    EXPECT_NEAR(share(empties[3], kRows), 0.35, kTolerance);
    EXPECT_NEAR(share(empties[2], kRows), 0.40, kTolerance);
    EXPECT_NEAR(share(doubled, kRows), 0.49, kTolerance);
    EXPECT_NEAR(share(variants, fillers), 0.30, kTolerance);
    for (int t = 2; t <= 5; ++t) EXPECT_NEAR(share(variantCount[t], variants), 0.25, 2 * kTolerance) << "variant " << t;
}

TEST(RowGeneratorRow, CreateRandomTypesGivesNineCells) {
    Random rng(5);
    for (int line = 1; line < 30; ++line) EXPECT_EQ(RowGenerator::createRandomTypes(rng, line).size(), 9u);
}

TEST(RowGeneratorFeed, NewRowsClimbUntilTheFieldIsFullThenRecycleTheBottom) {
    struct Case {
        int currentLine;
        bool recycle;
        int startLine;
    };
    const Case cases[] = {{1, false, 1}, {2, false, 2}, {9, false, 9}, {10, true, 9}, {11, true, 9}, {57, true, 9}};
    for (const Case c : cases) {
        SCOPED_TRACE(c.currentLine);
        const EndlessFeed f = RowGenerator::feedPlan(c.currentLine);
        EXPECT_EQ(f.recycleBottomRow, c.recycle);
        EXPECT_EQ(f.startLine, c.startLine);
        EXPECT_EQ(f.nextLine, c.currentLine + 1);
    }
}

}  // namespace
}  // namespace nv
