#pragma once
// A headless world running the real game scene, for tests: the level is chosen
// through "activeLevel" as the level select does, the data folder is a fresh
// temporary one (removed with the fixture), and random draws are seeded.
#include <memory>
#include <optional>

#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/audio_clips.hpp"
#include "scenes/scene_registry.hpp"
#include "temp_dir.hpp"

namespace nv::test {

struct GameWorldOptions {
    int activeLevel = 0;  ///< -1 for the endless mode
    int width = 1080;
    int height = 1920;
    uint64_t seed = 7;
    /// Frames to run after loading, so the first frame's set-up and the 0.5 s start lock are over.
    int settleFrames = 45;
    /// House ads; they close by themselves at the end of their countdown, as in headless runs.
    std::optional<AdSetting> ads = AdSetting{};
};

/// The game scene in a headless world. The world is destroyed before its data folder.
struct GameWorld {
    std::unique_ptr<TempDir> data = std::make_unique<TempDir>();
    std::unique_ptr<World> world;
    World* operator->() const { return world.get(); }
    World& operator*() const { return *world; }
};

inline GameWorld makeGameWorld(const GameWorldOptions& o = {}) {
    GameWorld g;
    g.world = std::make_unique<World>();
    World& w = *g.world;
    w.dataFolder = g.data->path().string();
    w.random.setSeed(o.seed);
    w.screen = {o.width, o.height};
    AudioClips::load();
    registerScenes(w, SceneOptions{.ads = o.ads, .headless = true});
    w.prefs().setInt("activeLevel", o.activeLevel);
    w.scenes().loadScene(2);
    w.step(o.settleFrames);
    return g;
}

}  // namespace nv::test
