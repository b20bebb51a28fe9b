#include "game/save_data.hpp"

#include <SDL.h>

#include <cstdlib>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/log.hpp"

namespace nv {

namespace {

// Resources go through SDL's file layer so the same code reads them from an app package.
LevelResult<std::string> readText(const std::filesystem::path& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.string().c_str(), "rb");
    if (!rw)
        return LevelError{LevelProblem::MissingFile,
                          fmt::format("{} cannot be read: {}", path.filename().string(), SDL_GetError())};
    std::string text;
    const Sint64 size = SDL_RWsize(rw);
    if (size > 0) {
        text.resize(static_cast<size_t>(size));
        const size_t got = SDL_RWread(rw, text.data(), 1, text.size());
        text.resize(got);
    }
    SDL_RWclose(rw);
    if (size < 0 || text.size() != static_cast<size_t>(size))
        return LevelError{LevelProblem::MissingFile,
                          fmt::format("{} could not be read in full", path.filename().string())};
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

LevelResult<LevelData> SaveData::readResource() const {
    LevelResult<std::string> text = readText(resourceDir_ / (std::string(kResourceName) + ".json"));
    if (!text) return text.error();
    return LevelData::fromJson(text.value());
}

LevelResult<std::string> SaveData::readJson(int index) {
    LevelResult<LevelData> data = readResource();
    if (!data) {
        logError("Level seed {} not read: {}", index, data.error().message);
        return data.error();
    }
    leveldata = std::move(data.value());
    LevelResult<std::string> seed = leveldata.seedAt(index);
    if (!seed) logError("Level seed {} not read: {}", index, seed.error().message);
    return seed;
}

LevelResult<ParsedSeed> SaveData::loadLevel(int levelIndex) {
    auto fail = [levelIndex](const LevelError& e) -> LevelResult<ParsedSeed> {
        logError("Level index {} not started: {}", levelIndex, e.message);
        return e;
    };
    LevelResult<LevelData> data = readResource();
    if (!data) return fail(data.error());
    leveldata = std::move(data.value());
    const LevelResult<std::string> seed = leveldata.seedForLevel(levelIndex);
    if (!seed) return fail(seed.error());
    LevelResult<ParsedSeed> parsed = LevelSeed::parse(seed.value());
    if (!parsed) return fail(parsed.error());
    return parsed;
}

}  // namespace nv
