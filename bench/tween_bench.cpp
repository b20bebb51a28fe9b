// One tween update of a busy screen: every brick of a field pulsing, some
// sliding, and a few looping sequences with callbacks. Counter: heap
// allocations per update, which must stay at 0 once the tweens are made.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "allocation_counter.hpp"
#include "engine/core/tween_manager.hpp"
#include "engine/core/world.hpp"

namespace {}  // namespace

// g++ 12 takes free() inside this replacement delete for a mismatch with the
// replacement new once both are inlined into the benchmark's registration.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

using nv::Ease;
using nv::LoopType;

// 17 rows of 9 bricks: the game's full field.
constexpr int kBricks = 153;

void BM_TweenUpdate(benchmark::State& state) {
    nv::World world;
    world.scenes().registerScene(0, "bench", [](nv::Scene&, nv::World&) {});
    world.scenes().loadScene(0);
    nv::TweenManager& tweens = world.tweens();
    long calls = 0;
    for (int i = 0; i < kBricks; ++i) {
        nv::Node* n = world.createNode("brick");
        tweens.scaleUniform(n, 1.2f, 0.4f).setLoops(-1, LoopType::Yoyo).setEase(Ease::OutSine);
        if (i % 3 == 0) tweens.moveY(n, -12.4f, 0.3f).setRelative().setLoops(-1, LoopType::Incremental);
        if (i % 10 == 0)
            tweens.sequence(n)
                .append(tweens.punchScale(n, {0.2f, 0.2f, 0}, 0.2f))
                .appendInterval(0.1f)
                .appendCallback([&calls] { ++calls; })
                .append(tweens.rotate(n, 90, 0.2f).setRelative())
                .setLoops(-1, LoopType::Restart);
    }
    tweens.update(1.0f / 60, 1.0f / 60);  // first step captures the start values
    const long before = gAllocations.load();
    for (auto _ : state) tweens.update(1.0f / 60, 1.0f / 60);
    state.counters["allocs_per_update"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["tweens"] = static_cast<double>(tweens.activeCount());
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_TweenUpdate);

}  // namespace

BENCHMARK_MAIN();
