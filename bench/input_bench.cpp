// Three frames of touches from N fingers at once: all go down, all move, all
// lift. A frame's cost must grow with N, not N squared, so a script or a
// device reporting many fingers cannot stall the game. Counter: heap
// allocations per frame of one finger held, which must stay at 0.
#include <benchmark/benchmark.h>

#include "allocation_counter.hpp"
#include "engine/core/input.hpp"

namespace {

void BM_ManyFingers(benchmark::State& state) {
    const int fingers = static_cast<int>(state.range(0));
    nv::Input input;
    for (auto _ : state) {
        for (const nv::TouchPhase phase : {nv::TouchPhase::Began, nv::TouchPhase::Moved, nv::TouchPhase::Ended}) {
            for (int f = 0; f < fingers; ++f) input.pushTouch(f, {static_cast<float>(f % 1000), 5.0f}, phase);
            input.beginFrame();
        }
        input.beginFrame();
        benchmark::DoNotOptimize(input.touchCount());
    }
    state.SetComplexityN(fingers);
}
BENCHMARK(BM_ManyFingers)->RangeMultiplier(10)->Range(10, 100000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_OneFingerHeld(benchmark::State& state) {
    nv::Input input;
    input.pushTouch(0, {10, 10}, nv::TouchPhase::Began);
    input.beginFrame();
    float x = 10;
    for (int warm = 0; warm < 4; ++warm) {
        input.pushTouch(0, {x += 1, 10}, nv::TouchPhase::Moved);
        input.beginFrame();
    }
    const long before = gAllocations.load();
    for (auto _ : state) {
        input.pushTouch(0, {x += 1, 10}, nv::TouchPhase::Moved);
        input.beginFrame();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OneFingerHeld);

}  // namespace

BENCHMARK_MAIN();
