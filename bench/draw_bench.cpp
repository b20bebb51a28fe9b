// Drawing one frame of play: 1000 balls in flight, 153 bricks with their
// number labels and the game's interface, at 1080 x 1920.
//   BuildBatches:      CPU work before rasterisation (walk, transforms, layout, vertex batches)
//   SubmitRasterise:   the SDL_RenderGeometry calls and the software rasteriser's work
//   WholeOffscreenFrame: both, as a headless screenshot frame costs
// Counters: draw calls, quads, and heap allocations per built frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "../tests/gfx/neon_test_scene.hpp"
#include "allocation_counter.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/offscreen.hpp"
#include "engine/gfx/renderer.hpp"

namespace nv {
namespace {

// Stand-ins for the game's components on balls and bricks (body, collider,
// game script): the renderer walks past them as it would in play.
class BodyStub : public BehaviourOf<BodyStub> {};
class ColliderStub : public BehaviourOf<ColliderStub> {};
class ScriptStub : public BehaviourOf<ScriptStub> {};

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kBalls = 1000;
constexpr int kRows = 17;  // 17 rows of 9 full cells: 153 bricks

struct PlayFrame {
    World world;
    test::NeonScene parts;

    PlayFrame() {
        world.screen = {kWidth, kHeight};
        world.scenes().registerScene(2, "game", [this](Scene& sc, World&) {
            test::NeonSceneOptions o;
            o.rows = kRows;
            o.fill = 1.0f;
            o.tiles = false;
            o.balls = kBalls;
            o.orthographicSize = 170;
            parts = test::buildNeonScene(sc, o);
            for (Node* b : parts.balls) {
                b->addComponent<BodyStub>();
                b->addComponent<ColliderStub>();
                b->addComponent<ScriptStub>();
            }
            for (Node* b : parts.bricks) {
                b->addComponent<ColliderStub>();
                b->addComponent<ScriptStub>();
            }
        });
        world.scenes().loadScene(2);
        world.step();
    }
};

PlayFrame& frame() {
    static PlayFrame f;
    return f;
}

void report(benchmark::State& state, const Renderer& r, long allocs, long frames) {
    state.counters["drawCalls"] = r.stats().drawCalls;
    state.counters["quads"] = r.stats().quads;
    state.counters["bricks"] = static_cast<double>(frame().parts.bricks.size());
    state.counters["balls"] = static_cast<double>(frame().parts.balls.size());
    state.counters["allocsPerFrame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
    state.counters["spriteBuildMs"] = Sprites::shared().buildMilliseconds();
}

void BuildBatches(benchmark::State& state) {
    PlayFrame& f = frame();
    Offscreen off(kWidth, kHeight);
    off.draw(f.world);  // warm: the atlas upload, glyphs, buffers
    const long before = gAllocations.load();
    long frames = 0;
    for (auto _ : state) {
        off.renderer().build(f.world);
        benchmark::DoNotOptimize(off.renderer().drawList().vertices().data());
        ++frames;
    }
    const long allocs = gAllocations.load() - before;
    off.renderer().submit();
    report(state, off.renderer(), allocs, frames);
}
BENCHMARK(BuildBatches)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void SubmitRasterise(benchmark::State& state) {
    PlayFrame& f = frame();
    Offscreen off(kWidth, kHeight);
    off.draw(f.world);
    off.renderer().build(f.world);
    for (auto _ : state) off.renderer().submit();
    report(state, off.renderer(), 0, 0);
}
BENCHMARK(SubmitRasterise)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void WholeOffscreenFrame(benchmark::State& state) {
    PlayFrame& f = frame();
    Offscreen off(kWidth, kHeight);
    off.draw(f.world);
    for (auto _ : state) off.draw(f.world);
    report(state, off.renderer(), 0, 0);
    if (const char* path = std::getenv("NV_BENCH_PNG")) off.savePng(path);
}
BENCHMARK(WholeOffscreenFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
}  // namespace nv

BENCHMARK_MAIN();
