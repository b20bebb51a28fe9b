// Any bytes as the level data file: reading never crashes or throws, and every
// level index the game can number either plays a valid seed or says why not.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/level_data.hpp"
#include "game/level_seed.hpp"
#include "services/stored_progress.hpp"

namespace {

void require(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace nv;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const LevelResult<LevelData> file = LevelData::fromJson(text);
    if (!file) {
        require(!file.error().message.empty());
        return 0;
    }
    const LevelData& d = file.value();
    // Round trip: what the game writes it reads back as the same list.
    const LevelResult<LevelData> again = LevelData::fromJson(d.toJson());
    require(again.ok() && again.value().leveldataList.size() == d.leveldataList.size());
    for (size_t i = 0; i < d.leveldataList.size(); ++i)
        require(again.value().leveldataList[i].levelseed == d.leveldataList[i].levelseed);
    for (int level : {0, 1, LevelData::kFirstCycledSeed, LevelData::kLastOwnSeed, LevelData::kLastOwnSeed + 1, 12345,
                      StoredProgress::kLastLevelIndex}) {
        const LevelResult<std::string> seed = d.seedForLevel(level);
        if (!seed) continue;
        const LevelResult<ParsedSeed> parsed = LevelSeed::parse(seed.value());
        require(parsed.ok() || !parsed.error().message.empty());
    }
    return 0;
}
