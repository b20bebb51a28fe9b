#include "game/level_seed.hpp"

#include <charconv>
#include <optional>

#include <fmt/format.h>

namespace nv {

namespace {

std::optional<int> decimal(std::string_view s) {
    int v = 0;
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, v);
    if (s.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return v;
}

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

}  // namespace

LevelResult<ParsedSeed> LevelSeed::parse(std::string_view seed) {
    const std::vector<std::string_view> parts = splitAtCommas(seed);
    std::vector<int> values;
    values.reserve(parts.size() + 1);
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::optional<int> v = decimal(parts[i]);
        if (!v)
            return LevelError{LevelProblem::NotAnInteger,
                              fmt::format("seed element {} (\"{}\") is not a decimal integer", i + 1, shown(parts[i]))};
        values.push_back(*v);
    }

    ParsedSeed out;
    if (values.size() % 2 == 0) {
        values.insert(values.end() - 1, 0);
        out.repaired = true;
    }
    const size_t pairCount = (values.size() - 1) / 2;
    if (pairCount > static_cast<size_t>(TileLayout::kLevelCells))
        return LevelError{LevelProblem::TooManyPairs, fmt::format("seed has {} cells; the level field holds {}",
                                                                  pairCount, TileLayout::kLevelCells)};
    out.pairs.reserve(pairCount);
    for (size_t p = 0; p < pairCount; ++p) out.pairs.push_back({values[2 * p], values[2 * p + 1]});
    out.ballCount = values.back();
    return out;
}

}  // namespace nv
