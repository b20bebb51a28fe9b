#pragma once
// The game scene's reader of the level data resource.
#include <filesystem>
#include <string>

#include "engine/core/scene_instance.hpp"
#include "game/level_data.hpp"
#include "game/level_result.hpp"
#include "game/level_seed.hpp"

namespace nv {

class SaveData : public SceneInstance<SaveData> {
public:
    /// The level data resource, found as "<name>.json" in the resource folder.
    static constexpr const char* kResourceName = "Type_2";

    /// The level data read last; empty until a read succeeds.
    LevelData leveldata;

    explicit SaveData(std::filesystem::path resourceDir = defaultResourceDir());
    SaveData(const SaveData& o);

    /// Reads the resource again and returns element `index` of its seed list; errors are logged.
    LevelResult<std::string> readJson(int index);
    /// Reads the resource again and returns the cells and ball count that level index
    /// `levelIndex` plays (with the cycle past index 99); on any problem the level must not
    /// start, and the problem is logged with the level index.
    LevelResult<ParsedSeed> loadLevel(int levelIndex);

    /// The resource folder: $NV_RESOURCES, else the one shipped beside the program, else the build's.
    static std::filesystem::path defaultResourceDir();
    const std::filesystem::path& resourceDir() const { return resourceDir_; }
    /// The resource's file name, as the log lines name it.
    static std::string fileName();

private:
    LevelResult<LevelData> readResource() const;

    std::filesystem::path resourceDir_;
};

}  // namespace nv
