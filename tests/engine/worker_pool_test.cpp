// The worker pool: every task runs once per job, on one thread at a time per
// thread slot, back to back and after the workers have gone to sleep.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ostream>
#include <thread>
#include <vector>

#include "engine/core/worker_pool.hpp"

namespace nv {
namespace {

struct PoolCase {
    int workers;
    size_t tasks;
};
void PrintTo(const PoolCase& c, std::ostream* os) { *os << c.workers << " workers, " << c.tasks << " tasks"; }

class PoolRuns : public ::testing::TestWithParam<PoolCase> {};

TEST_P(PoolRuns, EveryTaskRunsExactlyOnceOnAThreadOfItsOwn) {
    const PoolCase pc = GetParam();
    WorkerPool pool(pc.workers);
    ASSERT_EQ(pool.workers(), pc.workers);
    std::vector<std::atomic<int>> runs(pc.tasks);
    std::vector<std::atomic<int>> inUse(static_cast<size_t>(pc.workers) + 1);
    std::atomic<int> badThread{0}, shared{0};
    auto task = [&](size_t t, int thread) {
        if (thread < 0 || thread > pc.workers) {
            ++badThread;
            return;
        }
        // Two tasks at once on one thread slot would share that slot's scratch.
        if (inUse[static_cast<size_t>(thread)].fetch_add(1) != 0) ++shared;
        runs[t].fetch_add(1);
        inUse[static_cast<size_t>(thread)].fetch_sub(1);
    };
    // Back to back: a worker still finishing one job must take nothing of the next.
    constexpr int kJobs = 300;
    for (int job = 0; job < kJobs; ++job) pool.run(pc.tasks, task);
    EXPECT_EQ(badThread.load(), 0);
    EXPECT_EQ(shared.load(), 0);
    for (size_t t = 0; t < pc.tasks; ++t) ASSERT_EQ(runs[t].load(), kJobs) << "task " << t;
}

INSTANTIATE_TEST_SUITE_P(Sizes, PoolRuns,
                         ::testing::Values(PoolCase{0, 0}, PoolCase{0, 5}, PoolCase{1, 1}, PoolCase{1, 2},
                                           PoolCase{3, 2}, PoolCase{3, 7}, PoolCase{4, 100}, PoolCase{7, 1000}));

TEST(WorkerPool, WorkersWokenFromSleepFinishTheJob) {
    WorkerPool pool(3);
    std::atomic<int> sum{0};
    auto task = [&](size_t t, int) { sum += static_cast<int>(t) + 1; };
    for (int round = 0; round < 5; ++round) {
        // Long enough for every worker to stop spinning and sleep.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        sum = 0;
        pool.run(16, task);
        EXPECT_EQ(sum.load(), 16 * 17 / 2) << "round " << round;
    }
}

TEST(WorkerPool, TaskWritesAreSeenByTheCallerAfterTheRun) {
    WorkerPool pool(4);
    std::vector<int> out(64);
    for (int round = 1; round <= 50; ++round) {
        auto task = [&](size_t t, int) { out[t] = round * static_cast<int>(t); };
        pool.run(out.size(), task);
        for (size_t t = 0; t < out.size(); ++t) ASSERT_EQ(out[t], round * static_cast<int>(t));
    }
}

struct EnvCase {
    const char* value;  // null: unset
    int expected;       // 0: not forced
};

class ThreadsFromEnvironment : public ::testing::TestWithParam<EnvCase> {};

TEST_P(ThreadsFromEnvironment, ACountOfOneOrMoreForcesItAndAnythingElseDoesNot) {
    const EnvCase ec = GetParam();
    if (ec.value)
        setenv("NV_PHYSICS_THREADS", ec.value, 1);
    else
        unsetenv("NV_PHYSICS_THREADS");
    const int n = WorkerPool::threadsFromEnvironment();
    unsetenv("NV_PHYSICS_THREADS");
    EXPECT_EQ(n, ec.expected) << (ec.value ? ec.value : "unset");
}

INSTANTIATE_TEST_SUITE_P(Values, ThreadsFromEnvironment,
                         ::testing::Values(EnvCase{nullptr, 0}, EnvCase{"1", 1}, EnvCase{"3", 3}, EnvCase{"12", 12},
                                           EnvCase{"0", 0}, EnvCase{"-2", 0}, EnvCase{"two", 0}, EnvCase{"4x", 0},
                                           EnvCase{"", 0}));

TEST(WorkerPool, HardwareCountLeavesACoreAndKeepsInBounds) {
    const int hardware = static_cast<int>(std::thread::hardware_concurrency());
    for (const int most : {1, 2, 4, 8}) {
        const int n = WorkerPool::threadsFromHardware(most);
        EXPECT_GE(n, 1);
        EXPECT_LE(n, most);
        EXPECT_EQ(n, std::max(1, std::min(hardware - 1, most))) << "at most " << most;
    }
}

}  // namespace
}  // namespace nv
