/*
 * Converts between the level data's JSON text and a list of seeds, and finds the seed a level
 * index plays. Reading is all or nothing: the first malformed element rejects the whole text. A
 * lookup goes through seedIndexFor, which folds late levels back into the list, and then seedAt,
 * which checks the range.
 */
#include "game/level_data.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace nv {

namespace {
constexpr const char* kList = "leveldataList";
constexpr const char* kSeed = "levelseed";
}  // namespace

LevelResult<LevelData> LevelData::fromJson(std::string_view text) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Not only syntax: a number too large for a double (1e999) throws out_of_range.
        return LevelError{LevelProblem::BadJson, fmt::format("level data is not valid JSON: {}", e.what())};
    }
    if (!doc.is_object() || !doc.contains(kList) || !doc[kList].is_array())
        return LevelError{LevelProblem::NotLevelData, fmt::format("level data has no \"{}\" array", kList)};
    LevelData out;
    const nlohmann::json& list = doc[kList];
    out.leveldataList.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& e = list[i];
        // The order of these tests matters: contains must pass before the lookup, because
        // operator[] on a const JSON object requires the key to exist.
        if (!e.is_object() || !e.contains(kSeed) || !e[kSeed].is_string())
            return LevelError{LevelProblem::NotLevelData,
                              fmt::format("element {} of \"{}\" has no string \"{}\"", i, kList, kSeed)};
        out.leveldataList.emplace_back(e[kSeed].get<std::string>());
    }
    return out;
}

std::string LevelData::toJson() const {
    nlohmann::json list = nlohmann::json::array();
    // The double braces make each element an object with one key; single braces would give a
    // two-element array.
    for (const LevelSeed& s : leveldataList) list.push_back({{kSeed, s.levelseed}});
    return nlohmann::json{{kList, list}}.dump(2) + "\n";
}

int LevelData::seedIndexFor(int levelIndex) {
    if (levelIndex <= kLastOwnSeed) return levelIndex;
    // The cycle is 35 seeds long. Index 100 gives 35 % 35 + 65 = 65, 134 gives 99 and 135 is back
    // at 65. Negative indices return unchanged above and are refused by seedAt.
    constexpr int kCycle = kLastOwnSeed - kFirstCycledSeed + 1;
    return (levelIndex - kFirstCycledSeed) % kCycle + kFirstCycledSeed;
}

LevelResult<std::string> LevelData::seedForLevel(int levelIndex) const {
    const int index = seedIndexFor(levelIndex);
    LevelResult<std::string> seed = seedAt(index);
    // The level index is added only when the cycle changed it, since the message from seedAt then
    // names a seed the caller never asked for.
    if (!seed && index != levelIndex)
        return LevelError{seed.error().problem,
                          fmt::format("{} (level index {} plays seed {})", seed.error().message, levelIndex, index)};
    return seed;
}

LevelResult<std::string> LevelData::seedAt(int index) const {
    // The negative test comes before the cast to size_t, which would turn -1 into a huge index.
    if (index < 0 || index >= static_cast<int>(leveldataList.size()))
        return LevelError{LevelProblem::IndexOutOfRange,
                          fmt::format("no seed {}: the level data holds {}", index, leveldataList.size())};
    return leveldataList[static_cast<size_t>(index)].levelseed;
}

}  // namespace nv
