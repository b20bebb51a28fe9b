/*
 * Turns a seed string into tile pairs and a ball count in two stages. `read` splits the text at
 * commas, converts each element and groups the numbers, while `parse` starts from its result and
 * applies the rules of play, editing the pairs in place. Both stop at the first problem with a
 * `LevelError`; what they can mend is recorded in `repairs` instead.
 */
#include "game/level_seed.hpp"

#include <charconv>
#include <optional>

#include <fmt/format.h>

#include "game/tile_code.hpp"

namespace nv {

namespace {

// The whole element must convert: "-5" passes, while " 5", "+5", "12x", an empty element and a
// number too large for int all give none.
std::optional<int> decimal(std::string_view s) {
    int v = 0;
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, v);
    if (s.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return v;
}

// Empty elements are kept, so "1,2," yields three parts, the last one empty, and an empty seed
// yields one. The result therefore has at least one part.
std::vector<std::string_view> splitAtCommas(std::string_view s) {
    std::vector<std::string_view> parts;
    size_t from = 0;
    while (true) {
        const size_t comma = s.find(',', from);
        if (comma == std::string_view::npos) {
            parts.push_back(s.substr(from));
            return parts;
        }
        parts.push_back(s.substr(from, comma - from));
        from = comma + 1;
    }
}

// Long elements are cut so a corrupt seed cannot flood the log.
std::string shown(std::string_view s) {
    constexpr size_t kShown = 24;
    return s.size() <= kShown ? std::string(s) : std::string(s.substr(0, kShown)) + "...";
}

// Pairs are named as an author counts them: from 1, in reading order.
std::string pairList(const std::vector<size_t>& pairs) {
    constexpr size_t kListed = 12;
    std::string out;
    for (size_t i = 0; i < pairs.size() && i < kListed; ++i) out += (i ? ", " : "") + std::to_string(pairs[i] + 1);
    // With 15 pairs the first 12 are listed, followed by "and 3 more".
    if (pairs.size() > kListed) out += fmt::format(" and {} more", pairs.size() - kListed);
    return out;
}

// The exploding code of health 1 with the same lines as `code` (its last digit as written).
int explodingCodeOfHealthOne(int code) {
    const TileTraits s = TileCode::describe(TileCode::kExploding, code);
    return TileCode::explodingCode(1, s.directionUp, s.explosiveDouble);
}

}  // namespace

LevelResult<ParsedSeed> LevelSeed::read(std::string_view seed) {
    const std::vector<std::string_view> parts = splitAtCommas(seed);
    std::vector<int> values;
    // One spare place, so the 0 that may be inserted below causes no reallocation.
    values.reserve(parts.size() + 1);
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::optional<int> v = decimal(parts[i]);
        if (!v)
            return LevelError{LevelProblem::NotAnInteger,
                              fmt::format("seed element {} (\"{}\") is not a decimal integer", i + 1, shown(parts[i]))};
        values.push_back(*v);
    }

    ParsedSeed out;
    // A complete seed has an odd count: two numbers per pair plus the balls. "5,3,1,40" has four,
    // so it becomes 5,3,1,0,40: pairs (5,3) and (1,0) with 40 balls.
    if (values.size() % 2 == 0) {
        values.insert(values.end() - 1, 0);
        out.repaired = true;
        out.repairs.push_back("the last pair has no health code: 0 put in before the ball count");
    }
    // A lone number gives no pairs and is accepted here as a bare ball count; `parse` turns it
    // down for having no brick.
    const size_t pairCount = (values.size() - 1) / 2;
    if (pairCount > static_cast<size_t>(TileLayout::kLevelCells))
        return LevelError{LevelProblem::TooManyPairs, fmt::format("seed has {} cells; the level field holds {}",
                                                                  pairCount, TileLayout::kLevelCells)};
    out.pairs.reserve(pairCount);
    for (size_t p = 0; p < pairCount; ++p) out.pairs.push_back({values[2 * p], values[2 * p + 1]});
    out.ballCount = values.back();
    return out;
}

LevelResult<ParsedSeed> LevelSeed::parse(std::string_view seed) {
    LevelResult<ParsedSeed> r = read(seed);
    if (!r) return r;
    // Refers into `r`, so the changes made below are part of what is returned at the end.
    ParsedSeed& out = r.value();
    // Below 1 no volley ever ends (it waits for balls that never leave); far above, the level takes
    // seconds and hundreds of megabytes to start.
    if (out.ballCount < 1 || out.ballCount > kMaxBallCount)
        return LevelError{LevelProblem::BadBallCount,
                          fmt::format("ball count {} is outside 1 to {}", out.ballCount, kMaxBallCount)};
    std::vector<size_t> lifted;
    int bricks = 0;
    for (size_t p = 0; p < out.pairs.size(); ++p) {
        TilePair& pair = out.pairs[p];
        const TileTraits tile = TileCode::describe(pair.type, pair.health);
        // Other tiles keep their health code unchecked and do not count towards the one brick
        // needed.
        if (!tile.countsAsBrick) continue;
        ++bricks;
        // Compares the described health, not the raw code, because an exploding brick's code also
        // carries its lines.
        if (tile.health > kMaxBrickHealth)
            return LevelError{LevelProblem::BadHealth, fmt::format("pair {} gives a brick health {}, above {}", p + 1,
                                                                   tile.health, kMaxBrickHealth)};
        // Only a hit from 1 to 0 breaks a brick: one at 0 or below would stay for good.
        if (tile.health >= 1) continue;
        pair.health = tile.kind == TileKind::ExplodingBrick ? explodingCodeOfHealthOne(pair.health) : 1;
        lifted.push_back(p);
    }
    if (bricks == 0) return LevelError{LevelProblem::NoBricks, "seed places no brick: the level could never end"};
    // `read` may already have noted a repair; this one is appended after it.
    if (!lifted.empty()) {
        out.repaired = true;
        out.repairs.push_back(fmt::format("brick health below 1 raised to 1 at pair{} {}", lifted.size() > 1 ? "s" : "",
                                          pairList(lifted)));
    }
    return r;
}

}  // namespace nv
