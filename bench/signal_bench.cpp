// One emit of a signal with a few listeners, the way a broken brick reaches the
// game. Counter: heap allocations per emit, which must stay at 0.
#include <benchmark/benchmark.h>

#include "allocation_counter.hpp"
#include "engine/core/signal.hpp"
#include "engine/core/world.hpp"

// g++ 12 takes free() inside this replacement delete for a mismatch with the
// replacement new once both are inlined into the benchmark's registration.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

class Listener : public nv::BehaviourOf<Listener> {};

constexpr int kListeners = 3;  // the game, and room for a view and a sound

void BM_SignalEmit(benchmark::State& state) {
    nv::World world;
    world.scenes().registerScene(0, "bench", [](nv::Scene&, nv::World&) {});
    world.scenes().loadScene(0);
    nv::Signal<nv::Node*> broken;
    long heard = 0;
    for (int i = 0; i < kListeners; ++i) {
        auto* l = world.createNode("listener")->addComponent<Listener>();
        broken.connect(l, [&heard](nv::Node* n) { heard += n != nullptr; });
    }
    nv::Node* brick = world.createNode("brick");
    const long before = gAllocations.load();
    for (auto _ : state) broken.emit(brick);
    state.counters["allocs_per_emit"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(heard);
}
BENCHMARK(BM_SignalEmit);

}  // namespace

BENCHMARK_MAIN();
