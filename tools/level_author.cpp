// Writes the level data file: one seed per level on a plain difficulty ramp,
// few low-health rows first, more rows and more health later. The same --seed
// always writes the same file, so it can be rerun after a change to the ramp.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include <CLI/CLI.hpp>

#include "engine/core/random.hpp"
#include "game/level_creator_format.hpp"
#include "game/level_data.hpp"
#include "game/tile_code.hpp"
#include "game/tile_layout.hpp"

namespace nv {
namespace {

constexpr int kCols = TileLayout::kRowCells;
constexpr int kRampLevels = LevelData::kLastOwnSeed + 1;  // later indices replay seeds, so the ramp ends here
constexpr int kHitsPerBall = 3;  // bricks one ball wears down per volley, a cautious guess that errs towards more balls
constexpr int kMinBalls = 3;

// One row of the field, left to right.
using Row = std::vector<TilePair>;

struct Ramp {
    int rows;        // rows holding bricks
    int gapRows;     // empty rows below them: volleys before the lowest bricks threaten the floor
    int baseHealth;  // health of the lowest brick row
    double density;  // share of a brick row's cells that hold a brick
};

Ramp rampFor(int level) {
    const double t = std::min(1.0, level / double(kRampLevels - 1));
    Ramp r;
    r.rows = level == 0 ? 2 : 3 + static_cast<int>(std::lround(t * 11));  // 3 to 14 rows
    r.gapRows = t < 0.25 ? 3 : 2;
    r.baseHealth = 1 + static_cast<int>(std::lround(t * 59));  // 1 to 60
    r.density = 0.45 + 0.35 * t;
    return r;
}

bool isBrick(const TilePair& p) { return p.type >= TileCode::kBrick && p.type <= TileCode::kExploding; }
bool isPlainBrick(const TilePair& p) { return p.type >= TileCode::kBrick && p.type <= TileCode::kLastBrickVariant; }
bool isEmpty(const TilePair& p) { return p.type == TileCode::kEmpty; }

// Brick rows, the top row first.
std::vector<Row> brickRows(const Ramp& ramp, int level, Random& rng) {
    const bool mirrored = level % 3 != 2;  // two levels in three are symmetric, which reads as designed
    std::vector<Row> rows;
    for (int r = ramp.rows - 1; r >= 0; --r) {
        // Higher rows arrive later, when the player has gathered more balls.
        const double rise = ramp.rows > 1 ? 1.0 + 0.6 * r / (ramp.rows - 1) : 1.0;
        const int type = rng.range(TileCode::kBrick, TileCode::kLastBrickVariant + 1);
        Row row(kCols);
        const int decided = mirrored ? (kCols + 1) / 2 : kCols;
        for (int c = 0; c < decided; ++c) {
            if (rng.range(0.0f, 1.0f) >= ramp.density) continue;
            const double jitter = rng.range(0.75f, 1.25f);
            row[c] = {type, std::max(1, static_cast<int>(std::lround(ramp.baseHealth * rise * jitter)))};
        }
        if (mirrored)
            for (int c = decided; c < kCols; ++c) row[c] = row[kCols - 1 - c];
        // A row needs something to hit; fill the middle when the draw left it nearly empty.
        if (std::count_if(row.begin(), row.end(), isBrick) < 2)
            for (int c = 3; c <= 5; ++c)
                row[c] = {type, std::max(1, static_cast<int>(std::lround(ramp.baseHealth * rise)))};
        rows.push_back(row);
    }
    return rows;
}

// A random cell of the block that `wanted` accepts, or null.
template <class Pred>
TilePair* pickCell(std::vector<Row>& rows, Random& rng, Pred wanted) {
    std::vector<TilePair*> cells;
    for (Row& row : rows)
        for (TilePair& p : row)
            if (wanted(p)) cells.push_back(&p);
    if (cells.empty()) return nullptr;
    return cells[static_cast<size_t>(rng.range(0, static_cast<int>(cells.size())))];
}

// Special tiles, a few per level and more of them later, but never more than one per
// kBricksPerSpecial bricks; tiles take empty cells, exploding bricks take the place of a
// brick and keep its health.
constexpr int kBricksPerSpecial = 8;

void addSpecials(std::vector<Row>& rows, int level, Random& rng) {
    if (level == 0) return;  // the tutorial level teaches aiming with bricks alone
    int bricks = 0;
    for (const Row& row : rows) bricks += static_cast<int>(std::count_if(row.begin(), row.end(), isBrick));
    int budget = std::max(1, bricks / kBricksPerSpecial);

    const auto place = [&](TilePair tile) {
        if (budget == 0) return;
        TilePair* cell = pickCell(rows, rng, isEmpty);
        if (!cell) cell = pickCell(rows, rng, isPlainBrick);
        if (!cell) return;
        *cell = tile;
        --budget;
    };
    const auto explode = [&] {
        TilePair* brick = budget > 0 ? pickCell(rows, rng, isPlainBrick) : nullptr;
        if (!brick) return;
        const int dir = rng.range(0, 3);
        *brick = {TileCode::kExploding, TileCode::explodingCode(brick->health, dir == 0, dir == 2)};
        --budget;
    };

    // In order of worth to the player, so a small level gets its plus tile first.
    place({level >= 40 && rng.range(0, 3) == 0 ? TileCode::kPlusTwo : TileCode::kPlusOne, 0});
    if (level >= 10) explode();
    if (level >= 5) place({TileCode::kLightning, rng.range(0, 3)});
    if (level >= 20 && level % 2 == 0) place({TileCode::kLauncher, 0});
    if (level >= 30) place({TileCode::kPlusOne, 0});
    if (level >= 40) explode();
    if (level >= 50) place({TileCode::kLightning, rng.range(0, 3)});
    if (level >= 75) explode();
}

int healthOf(const TilePair& p) { return TileCode::describe(p.type, p.health).health; }

std::string seedFor(int level, uint64_t seed) {
    // Each level draws from its own stream, so a change to one level leaves the others as they were.
    Random rng(seed ^ (0x9E3779B97F4A7C15ull * static_cast<uint64_t>(level + 1)));
    const Ramp ramp = rampFor(level);
    std::vector<Row> rows = brickRows(ramp, level, rng);
    addSpecials(rows, level, rng);

    long totalHealth = 0;
    std::vector<TilePair> pairs;
    for (const Row& row : rows)
        for (const TilePair& p : row) {
            pairs.push_back(p);
            if (isBrick(p)) totalHealth += healthOf(p);
        }
    pairs.insert(pairs.end(), static_cast<size_t>(ramp.gapRows * kCols), TilePair{});
    const long volleys = ramp.rows + ramp.gapRows;  // about one volley per row before the lowest bricks land
    const long balls = std::max<long>(kMinBalls, (totalHealth + volleys * kHitsPerBall - 1) / (volleys * kHitsPerBall));
    return LevelCreatorFormat::withBallCount(LevelCreatorFormat::formatPairs(pairs), static_cast<int>(balls));
}

// Every seed must read back as written: whole rows, no repair, bricks to break, balls to throw.
bool check(const LevelData& data, int levels) {
    if (static_cast<int>(data.leveldataList.size()) != levels) return false;
    for (int i = 0; i < levels; ++i) {
        const LevelResult<ParsedSeed> parsed = data.leveldataList[static_cast<size_t>(i)].parse();
        if (!parsed) {
            std::fprintf(stderr, "level index %d: %s\n", i, parsed.error().message.c_str());
            return false;
        }
        const ParsedSeed& s = parsed.value();
        const bool hasBrick = std::any_of(s.pairs.begin(), s.pairs.end(), isBrick);
        if (s.repaired || s.pairs.size() % kCols != 0 || !hasBrick || s.ballCount < 1) {
            std::fprintf(stderr, "level index %d: the seed does not read back as a whole level\n", i);
            return false;
        }
    }
    return true;
}

int run(int argc, char** argv) {
    CLI::App app{"Writes the level data file with a difficulty ramp of level seeds."};
    std::string out = "resources/Type_2.json";
    uint64_t seed = 20240601;
    int levels = kRampLevels;
    app.add_option("--out", out, "file to write")->capture_default_str();
    app.add_option("--seed", seed, "random seed; the same seed writes the same file")->capture_default_str();
    app.add_option("--levels", levels, "number of seeds (indices from 100 on replay 65 to 99)")
        ->check(CLI::Range(kRampLevels, std::numeric_limits<int>::max()))
        ->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    LevelData data;
    for (int i = 0; i < levels; ++i) data.leveldataList.emplace_back(seedFor(i, seed));
    const std::string text = data.toJson();
    const LevelResult<LevelData> reread = LevelData::fromJson(text);
    if (!reread || !check(reread.value(), levels)) {
        std::fprintf(stderr, "level data failed its read-back check; nothing written\n");
        return 1;
    }

    // Written beside the target and renamed over it, so a failed run leaves the old file whole.
    const std::filesystem::path target(out);
    const std::filesystem::path temp = target.string() + ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file << text;
        if (!file.flush()) {
            std::fprintf(stderr, "cannot write %s\n", temp.string().c_str());
            return 1;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::fprintf(stderr, "cannot replace %s: %s\n", out.c_str(), ec.message().c_str());
        std::filesystem::remove(temp, ec);
        return 1;
    }
    std::printf("wrote %d level seeds to %s\n", levels, out.c_str());
    return 0;
}

}  // namespace
}  // namespace nv

int main(int argc, char** argv) { return nv::run(argc, argv); }
