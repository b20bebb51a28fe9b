#include "game/row_generator.hpp"

#include "engine/core/random.hpp"
#include "game/tile_code.hpp"

namespace nv {

// Every draw below is a percent roll in [0, 100); the thresholds give the shares
// of the endless mode's rows.
std::vector<TilePair> RowGenerator::buildPool(Random& random, int line) {
    std::vector<TilePair> pool;
    buildPool(random, line, pool);
    return pool;
}

void RowGenerator::buildPool(Random& random, int line, std::vector<TilePair>& pool) {
    pool.clear();
    pool.reserve(kRowCells + 1);

    pool.push_back({random.range(0, 100) >= 86 ? TileCode::kPlusTwo : TileCode::kPlusOne, 0});  // 14% +2 balls

    // The filler count comes from a base that the lightning tile lowers, so a row with one
    // keeps 9 pairs; a launcher does not lower it and makes a 10th pair.
    int fillerBase = 7;
    const int special = random.range(0, 100);
    if (special <= 20) {  // 21% lightning, 60% of them horizontal
        pool.push_back({TileCode::kLightning, random.range(0, 5) >= 2 ? 1 : 0});
        fillerBase = 6;
    } else if (special <= 30) {  // 10% launcher
        pool.push_back({TileCode::kLauncher, 0});
    }

    const int emptyRoll = random.range(0, 100);
    const int emptyBase = emptyRoll <= 24 ? 3 : emptyRoll <= 59 ? 2 : 1;  // 25% / 35% / 40%
    for (int i = 0; i < emptyBase + 1; ++i) pool.push_back({TileCode::kEmpty, 0});

    pool.push_back({TileCode::kBrick, random.range(0, 100) >= 51 ? 2 * line : line});  // 49% double health

    for (int i = 0; i < fillerBase - emptyBase - 1; ++i) {
        const bool variant = random.range(0, 100) <= 29;  // 30% one of the look variants 2 to 5
        pool.push_back({variant ? random.range(2, TileCode::kLastBrickVariant + 1) : TileCode::kBrick, line});
    }
}

std::vector<TilePair> RowGenerator::drawRow(std::vector<TilePair> pool, Random& random) {
    std::vector<TilePair> row;
    drawRow(pool, random, row);
    return row;
}

void RowGenerator::drawRow(std::vector<TilePair>& pool, Random& random, std::vector<TilePair>& row) {
    row.clear();
    row.reserve(kRowCells);
    for (int i = 0; i < kRowCells && !pool.empty(); ++i) {
        const int pick = random.range(0, static_cast<int>(pool.size()));
        row.push_back(pool[static_cast<size_t>(pick)]);
        pool.erase(pool.begin() + pick);
    }
}

std::vector<TilePair> RowGenerator::createRandomTypes(Random& random, int line) {
    return drawRow(buildPool(random, line), random);
}

void RowGenerator::createRandomTypes(Random& random, int line, std::vector<TilePair>& pool,
                                     std::vector<TilePair>& row) {
    buildPool(random, line, pool);
    drawRow(pool, random, row);
}

EndlessFeed RowGenerator::feedPlan(int currentLine) {
    EndlessFeed f;
    f.recycleBottomRow = currentLine >= kFieldRows;
    f.startLine = f.recycleBottomRow ? kFieldRows - 1 : currentLine % kFieldRows;
    f.nextLine = currentLine + 1;
    return f;
}

}  // namespace nv
