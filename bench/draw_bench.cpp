// Drawing one frame of real play at 1080 x 1920: the game scene of
// play_frame_bench's "BallsHeldUp", its volley released by a finger at the
// fixed aim and played to the first frame with 1000 balls in flight at time
// scale 3.5, then drawn again and again as it stands (the bricks with their
// labels and glows, the balls, the interface, the pop-ups).
//   BuildBatches:        CPU work before rasterisation (walk, transforms, layout, vertex batches)
//   SubmitRasterise:     the software renderer's SDL calls and rasterisation
//   WholeOffscreenFrame: both, as a headless screenshot frame or a machine without a GPU costs
//   GpuPathSubmit:       the batches submitted as a GPU renderer gets them (one SDL_RenderGeometry each),
//                        here rasterised by the software renderer; its draw calls are the GPU's
// Counters: batches (the GPU path's draw calls), every SDL call the renderer made in the frame
// (sdl_calls), quads, sprites the software path had to scale anew (scaled_sprites), balls in flight, live
// bricks, and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "allocation_counter.hpp"
#include "engine/gfx/offscreen.hpp"
#include "engine/gfx/renderer.hpp"
#include "engine/gfx/sprites.hpp"
#include "real_game_scene.hpp"

namespace nv {
namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

constexpr int kBudgetBalls = 1000;

// Plays the held volley until `done` says so or it has settled; the frames played.
template <class Done>
int playHeld(bench::RealGameScene& scene, Done done) {
    World& w = scene.world();
    bench::FixedAim finger(bench::heldAim());
    int frame = 0;
    while (frame < 60 * 900 && !scene.ended() && !(finger.volleys() > 0 && !finger.volleyInFlight()) && !done()) {
        finger.beforeFrame(w);
        w.step(1);
        ++frame;
    }
    return frame;
}

// Play is deterministic: a first run finds the first frame with a thousand balls in flight at time scale 3.5,
// and the scene drawn is a second run stopped at that frame.
int firstFullFrame() {
    bench::RealGameScene probe{bench::ballsHeldUp(bench::kHeldBalls), {.bot = false}};
    if (!probe.started()) std::fprintf(stderr, "draw_bench: the level refused its seed; the log says why\n");
    return playHeld(probe, [&] { return probe.inFlight() >= kBudgetBalls && probe.world().time.timeScale == 3.5f; });
}

struct PlayFrame {
    // Made after the first run has gone: a scene's controllers are one per world at a time.
    const int frame = firstFullFrame();
    bench::RealGameScene scene{bench::ballsHeldUp(bench::kHeldBalls), {.bot = false}};
    int balls = 0;
    int bricks = 0;

    PlayFrame() {
        int played = 0;
        playHeld(scene, [&] { return played++ >= frame; });
        balls = scene.inFlight();
        bricks = scene.liveBricks();
    }
};

PlayFrame& frame() {
    static PlayFrame f;
    return f;
}

void report(benchmark::State& state, const Renderer& r, long allocs, long frames) {
    state.counters["batches"] = r.stats().drawCalls;
    state.counters["sdl_calls"] = r.stats().sdlCalls;
    state.counters["quads"] = r.stats().quads;
    state.counters["scaled_sprites"] = r.stats().scaledSprites;
    state.counters["balls"] = frame().balls;
    state.counters["bricks"] = frame().bricks;
    state.counters["frame"] = frame().frame;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
}

void BuildBatches(benchmark::State& state) {
    PlayFrame& f = frame();
    Offscreen off(kWidth, kHeight);
    off.draw(f.scene.world());  // warm: the atlas upload, glyphs, buffers
    const long before = gAllocations.load();
    long frames = 0;
    for (auto _ : state) {
        off.renderer().build(f.scene.world());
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
    off.draw(f.scene.world());
    off.renderer().build(f.scene.world());
    const long before = gAllocations.load();
    long frames = 0;
    for (auto _ : state) {
        off.renderer().submit();
        ++frames;
    }
    report(state, off.renderer(), gAllocations.load() - before, frames);
}
BENCHMARK(SubmitRasterise)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void WholeOffscreenFrame(benchmark::State& state) {
    PlayFrame& f = frame();
    Offscreen off(kWidth, kHeight);
    off.draw(f.scene.world());
    const long before = gAllocations.load();
    long frames = 0;
    for (auto _ : state) {
        off.draw(f.scene.world());
        ++frames;
    }
    report(state, off.renderer(), gAllocations.load() - before, frames);
    if (const char* path = std::getenv("NV_BENCH_PNG")) off.savePng(path);
}
BENCHMARK(WholeOffscreenFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void GpuPathSubmit(benchmark::State& state) {
    PlayFrame& f = frame();
    Offscreen off(kWidth, kHeight);
    off.renderer().softwareRectPath = false;
    off.draw(f.scene.world());
    for (auto _ : state) off.draw(f.scene.world());
    report(state, off.renderer(), 0, 0);
}
BENCHMARK(GpuPathSubmit)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
}  // namespace nv

BENCHMARK_MAIN();
