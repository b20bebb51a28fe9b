// How long a player waits: from nothing to the first drawn frame of the game
// scene, and from pressing retry to the level standing ready.
//   StartupToFirstFrame: in a fresh process (it runs first, before anything is
//     cached): the sound clips synthesized, the scenes registered, the game scene
//     loaded on its fullest level, its first frame stepped and drawn at 1080 x 1920
//     (the sprites painted and the glyphs rasterised on the way). The operating
//     system's loading of the program and a window's creation are not in it.
//   LevelStart: the level built again from its data (the old field destroyed, the
//     bricks and tiles made from their templates) and its first frame stepped.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/audio_clips.hpp"
#include "engine/gfx/offscreen.hpp"
#include "game/game_controller.hpp"
#include "scenes/scene_registry.hpp"
#include "services/pref_keys.hpp"

namespace nv {
namespace {

constexpr int kFullestLevel = 99;

std::filesystem::path freshFolder() {
    auto dir = std::filesystem::temp_directory_path() / ("nv_start_bench_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    return dir;
}

// The game scene on the fullest level, as a player opening it would: the scenes registered, the sounds made.
void openFullestLevel(World& w, const std::filesystem::path& dir) {
    w.dataFolder = dir.string();
    w.screen = {1080, 1920};
    AudioClips::load();
    registerScenes(w, SceneOptions{.headless = true});
    w.prefs().setInt(key::activeLevel, kFullestLevel);
    w.scenes().loadScene(2);
}

void StartupToFirstFrame(benchmark::State& state) {
    const auto dir = freshFolder();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        {
            World w;
            openFullestLevel(w, dir);
            w.step(1);
            Offscreen off(1080, 1920);
            off.draw(w);
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
// One iteration: only the first start-up of a process is cold.
BENCHMARK(StartupToFirstFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void LevelStart(benchmark::State& state) {
    const auto dir = freshFolder();
    {
        World w;
        openFullestLevel(w, dir);
        w.step(45);
        for (auto _ : state) {
            GameController::instance->restartLevel();
            w.step(1);
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(LevelStart)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace
}  // namespace nv

BENCHMARK_MAIN();
