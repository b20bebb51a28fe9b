// One frame of play in the real game scene, without drawing: the fixed physics
// steps with their contacts (brick hits, wall flashes), every behaviour's
// update, the routines and the tweens, with 1000 balls in flight at 3.5 times
// speed. The balls are launched by the launcher itself; the floor keeps them
// in play (it bounces them instead of collecting them) so the count holds.
//
// Fields: "FullField" fills all 153 cells of the 17 x 9 field with bricks (the
// lowest eight rows are on the field, the rest wait above the top line, as in
// a level), which packs the balls into the band under the bottom row: the most
// brick hits a frame can see. "DensestLevel" is the level data's fullest level.
// Bricks are given a health no volley wears down, so the field stays as built.
// Counters: balls in flight, live bricks on the field, heap allocations per
// frame, and balls found outside the walls at the end (escaped).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <random>
#include <string>

#include "allocation_counter.hpp"
#include "engine/core/node.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/audio_clips.hpp"
#include "field/bottomwall_sc.hpp"
#include "field/box_script.hpp"
#include "field/boxes_script.hpp"
#include "field/shoot_sc.hpp"
#include "game/playtest_seed.hpp"
#include "scenes/scene_registry.hpp"

namespace {}  // namespace

namespace {

using nv::Node;
using nv::Vec2;

constexpr int kBalls = 1000;
constexpr float kTimeScale = 3.5f;
constexpr int kBrickHealth = 1000000;
constexpr int kFullFieldCells = 17 * 9;
constexpr int kDensestLevel = 99;     // 105 bricks and tiles over 16 rows
constexpr int kFramesMeasured = 600;  // ten seconds of play at 60 frames a second

std::string fullFieldSeed() {
    std::string seed;
    for (int i = 0; i < kFullFieldCells; ++i) seed += "1,1,";
    return seed + std::to_string(kBalls);
}

class PlayScene {
public:
    PlayScene(int level, std::optional<std::string> seed) {
        dir_ = std::filesystem::temp_directory_path() / ("nv_play_bench_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir_);
        world_ = std::make_unique<nv::World>();
        nv::World& w = *world_;
        w.dataFolder = dir_.string();
        w.random.setSeed(7);
        w.screen = {1080, 1920};
        nv::AudioClips::load();
        nv::registerScenes(w, nv::SceneOptions{.headless = true});
        w.prefs().setInt("activeLevel", level);
        if (seed) nv::PlaytestSeed::set(*seed);
        w.scenes().loadScene(2);
        w.step(45);
        nv::PlaytestSeed::clear();
        launch();
    }
    ~PlayScene() {
        world_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    PlayScene(const PlayScene&) = delete;
    PlayScene& operator=(const PlayScene&) = delete;

    nv::World& world() { return *world_; }

    int inFlight() const {
        int n = 0;
        for (const nv::NodeRef& r : nv::ShootSc::instance->ballList)
            if (Node* b = r.get(); b && b->activeSelf()) ++n;
        return n;
    }

    int liveBricks() const {
        int n = 0;
        if (nv::boxesScript* bs = nv::boxesScript::instance)
            for (const nv::NodeRef& r : bs->boxes)
                if (Node* b = r.get(); b && b->activeInHierarchy()) ++n;
        return n;
    }

    /// Balls whose centre lies outside the field's walls.
    int escaped() const {
        nv::ShootSc* shoot = nv::ShootSc::instance;
        Node* field = shoot->node()->parent();
        const float left = field->find("solCizgi")->position().x;
        const float right = field->find("sagCizgi")->position().x;
        const float top = field->find("ustCizgi")->position().y;
        const float bottom = field->find("altCizgi")->position().y;
        int n = 0;
        for (const nv::NodeRef& r : shoot->ballList)
            if (Node* b = r.get(); b && b->activeSelf()) {
                const Vec2 p = b->position().xy();
                if (p.x < left || p.x > right || p.y > top || p.y < bottom) ++n;
            }
        return n;
    }

private:
    void launch() {
        nv::World& w = *world_;
        nv::ShootSc* shoot = nv::ShootSc::instance;
        if (nv::boxesScript* bs = nv::boxesScript::instance)
            for (const nv::NodeRef& r : bs->boxes)
                if (Node* b = r.get())
                    if (auto* brick = b->getComponent<nv::boxScript>()) brick->health = kBrickHealth;
        // The floor as a plain wall: it bounces the balls back instead of gathering them.
        if (nv::bottomwallSc* floor = shoot->bottomwallsc) w.destroy(floor);
        shoot->bottomwallsc = nullptr;
        w.step(1);
        shoot->ballshootCount = kBalls;
        shoot->ballcount = kBalls;
        shoot->yenitoplarEkle();
        w.time.timeScale = kTimeScale;
        shoot->launchBalls({0.35f, 1.0f});
        while (inFlight() < kBalls && w.time.frameCount < 100000) w.step(1);
        // The launcher's own speed-up would move the time scale on; the measured frames hold it.
        shoot->stopAllRoutines();
        w.time.timeScale = kTimeScale;
        w.step(60);
    }

    std::filesystem::path dir_;
    std::unique_ptr<nv::World> world_;
};

void runFrames(benchmark::State& state, PlayScene& scene) {
    nv::World& w = scene.world();
    const long allocationsBefore = gAllocations.load();
    for (auto _ : state) {
        w.step(1);
        benchmark::ClobberMemory();
    }
    const long allocations = gAllocations.load() - allocationsBefore;
    state.counters["balls_in_flight"] = scene.inFlight();
    state.counters["live_bricks"] = scene.liveBricks();
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["escaped"] = scene.escaped();
}

void BM_PlayFrame_FullField(benchmark::State& state) {
    PlayScene scene(1, fullFieldSeed());
    runFrames(state, scene);
}

void BM_PlayFrame_DensestLevel(benchmark::State& state) {
    PlayScene scene(kDensestLevel, std::nullopt);
    runFrames(state, scene);
}

BENCHMARK(BM_PlayFrame_FullField)->Unit(benchmark::kMillisecond)->Iterations(kFramesMeasured);
BENCHMARK(BM_PlayFrame_DensestLevel)->Unit(benchmark::kMillisecond)->Iterations(kFramesMeasured);

}  // namespace

BENCHMARK_MAIN();
