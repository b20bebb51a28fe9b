#include "game/save_data.hpp"

#include <SDL.h>

#include <cstdlib>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/log.hpp"

namespace nv {

namespace {

// A hundred full seeds take about 160 KB; a file this much larger is not level data, and reading
// it whole would only cost memory.
constexpr size_t kMaxFileBytes = 1 << 20;

// Resources go through SDL's file layer so the same code reads them from an app package.
LevelResult<std::string> readText(const std::filesystem::path& path) {
    // A folder opens as a file here and reports a size of 2^63 - 1: only plain files are read.
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(path, ec);
    if (!ec && std::filesystem::exists(st) && !std::filesystem::is_regular_file(st))
        return LevelError{LevelProblem::NotAFile, "not a regular file"};
    SDL_RWops* rw = SDL_RWFromFile(path.string().c_str(), "rb");
    if (!rw) return LevelError{LevelProblem::MissingFile, fmt::format("cannot be opened: {}", SDL_GetError())};
    const Sint64 size = SDL_RWsize(rw);
    // Read in steps rather than trusting the size: some files report none, or one they never deliver.
    std::string text;
    char chunk[16 * 1024];
    bool tooLarge = size > static_cast<Sint64>(kMaxFileBytes);
    while (!tooLarge) {
        const size_t got = SDL_RWread(rw, chunk, 1, sizeof chunk);
        if (got == 0) break;
        text.append(chunk, got);
        tooLarge = text.size() > kMaxFileBytes;
    }
    SDL_RWclose(rw);
    if (tooLarge) return LevelError{LevelProblem::TooLarge, fmt::format("larger than {} bytes", kMaxFileBytes)};
    if (size > 0 && text.size() != static_cast<size_t>(size))
        return LevelError{LevelProblem::MissingFile, fmt::format("read {} of its {} bytes", text.size(), size)};
    return text;
}

}  // namespace

SaveData::SaveData(std::filesystem::path resourceDir) : resourceDir_(std::move(resourceDir)) {}

SaveData::SaveData(const SaveData& o) : SceneInstance(o), leveldata(o.leveldata), resourceDir_(o.resourceDir_) {}

std::filesystem::path SaveData::defaultResourceDir() {
    // The same order as the engine's resources: an explicit folder, the one shipped beside the
    // program, then the build's source tree.
    if (const char* env = std::getenv("NV_RESOURCES"); env && *env) return env;
    if (char* base = SDL_GetBasePath()) {
        const std::filesystem::path shipped = std::filesystem::path(base) / ".." / "resources";
        SDL_free(base);
        std::error_code ec;
        if (std::filesystem::exists(shipped / (std::string(kResourceName) + ".json"), ec)) return shipped;
    }
#ifdef NV_RESOURCE_DIR
    return NV_RESOURCE_DIR;
#else
    return "resources";
#endif
}

std::string SaveData::fileName() { return std::string(kResourceName) + ".json"; }

LevelResult<LevelData> SaveData::readResource() const {
    // Whatever the reader throws (memory, a library fault) is one more reason the data is unusable.
    try {
        LevelResult<std::string> text = readText(resourceDir_ / fileName());
        if (!text) return text.error();
        return LevelData::fromJson(text.value());
    } catch (const std::exception& e) {
        return LevelError{LevelProblem::BadJson, fmt::format("reading failed: {}", e.what())};
    }
}

LevelResult<std::string> SaveData::readJson(int index) {
    LevelResult<LevelData> data = readResource();
    if (!data) {
        logError("Level seed {} not read from {}: {}", index, fileName(), data.error().message);
        return data.error();
    }
    leveldata = std::move(data.value());
    LevelResult<std::string> seed = leveldata.seedAt(index);
    if (!seed) logError("Level seed {} not read from {}: {}", index, fileName(), seed.error().message);
    return seed;
}

LevelResult<ParsedSeed> SaveData::loadLevel(int levelIndex) {
    auto fail = [levelIndex](const LevelError& e) -> LevelResult<ParsedSeed> {
        logError("Level index {} not started from {}: {}", levelIndex, fileName(), e.message);
        return e;
    };
    LevelResult<LevelData> data = readResource();
    if (!data) return fail(data.error());
    leveldata = std::move(data.value());
    const LevelResult<std::string> seed = leveldata.seedForLevel(levelIndex);
    if (!seed) return fail(seed.error());
    LevelResult<ParsedSeed> parsed = LevelSeed::parse(seed.value());
    if (!parsed) return fail(parsed.error());
    for (const std::string& r : parsed.value().repairs)
        logWarning("Level index {} in {}: {}", levelIndex, fileName(), r);
    return parsed;
}

}  // namespace nv
