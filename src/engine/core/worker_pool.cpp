#include "engine/core/worker_pool.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "engine/core/log.hpp"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace nv {
namespace {

// How long a worker stays awake after a job: a game steps its physics a few times back to back, and the
// gaps between those steps are tens of microseconds; a frame's gap is milliseconds, long enough to sleep.
constexpr auto kSpinTime = std::chrono::microseconds(200);
// Pauses between looks at the clock while spinning.
constexpr int kPausesPerLook = 64;
// The most threads the environment may ask for.
constexpr int kMostThreads = 64;

void relax() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#else
    std::this_thread::yield();
#endif
}

// Spins until pred() holds, yielding the core once the spin has taken longer than kSpinTime.
template <class P>
void spinUntil(P pred) {
    const auto start = std::chrono::steady_clock::now();
    bool yielding = false;
    while (!pred()) {
        if (yielding) {
            std::this_thread::yield();
            continue;
        }
        for (int i = 0; i < kPausesPerLook; ++i) relax();
        yielding = std::chrono::steady_clock::now() - start > kSpinTime;
    }
}

}  // namespace

WorkerPool::WorkerPool(int workers) : claims_(static_cast<size_t>(std::max(0, workers)) + 1) {
    threads_.reserve(static_cast<size_t>(std::max(0, workers)));
    for (int i = 1; i <= workers; ++i) threads_.emplace_back([this, i] { work(i); });
}

WorkerPool::~WorkerPool() {
    if (threads_.empty()) return;
    stop_.store(true, std::memory_order_relaxed);
    generation_.fetch_add(1, std::memory_order_seq_cst);
    generation_.notify_all();
    for (std::thread& t : threads_) t.join();
}

int WorkerPool::threadsFromEnvironment() {
    const char* forced = std::getenv("NV_PHYSICS_THREADS");
    if (!forced || !*forced) return 0;
    char* end = nullptr;
    const long n = std::strtol(forced, &end, 10);
    if (*end == '\0' && n >= 1) return static_cast<int>(std::min<long>(n, kMostThreads));
    logWarning("physics: NV_PHYSICS_THREADS='{}' is not a count of 1 or more; using the hardware's", forced);
    return 0;
}

int WorkerPool::threadsFromHardware(int most) {
    const int hardware = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(hardware - 1, 1, std::max(1, most));
}

void WorkerPool::runTasks(size_t tasks, Task task, void* context) {
    // Past the claim words' room the rest run here: never in play, where a job has a few hundred tasks.
    const size_t shared = std::min(tasks, kMostTasks);
    if (threads_.empty() || shared <= 1) {
        for (size_t t = 0; t < tasks; ++t) task(context, t, 0);
        return;
    }
    // The last job's tasks are all done, so no thread reads these until it holds a task of the new job.
    task_ = task;
    context_ = context;
    done_.store(0, std::memory_order_relaxed);
    const uint32_t generation = generation_.load(std::memory_order_relaxed) + 1;
    // Each block is opened by the first thread to reach it, mostly its owner: a claim word written here
    // would be a line taken from another core before the caller's own work could begin.
    job_.store(static_cast<uint64_t>(generation) << 32 | shared, std::memory_order_release);
    // Sequentially consistent with the sleepers' count, so a worker either sees the job or is woken for it.
    generation_.store(generation, std::memory_order_seq_cst);
    if (sleepers_.load(std::memory_order_seq_cst) > 0) generation_.notify_all();
    drain(generation, 0);
    for (size_t t = shared; t < tasks; ++t) task(context, t, 0);
    spinUntil([&] { return done_.load(std::memory_order_acquire) == shared; });
}

void WorkerPool::drain(uint32_t generation, int thread) {
    const uint64_t job = job_.load(std::memory_order_acquire);
    if (static_cast<uint32_t>(job >> 32) != generation) return;  // woke after that job, and another began
    const size_t tasks = job & 0xffff;
    const size_t blocks = claims_.size();
    for (size_t k = 0; k < blocks; ++k) {
        const size_t block = (static_cast<size_t>(thread) + k) % blocks;
        const auto first = static_cast<uint32_t>(block * tasks / blocks);
        const auto last = static_cast<uint32_t>((block + 1) * tasks / blocks);
        if (!drainBlock(claimWord(generation, first, last), block, thread)) return;
    }
}

bool WorkerPool::drainBlock(uint64_t opened, size_t block, int thread) {
    // The owner takes its block from the front and others from the back, so the owner flies the same tasks
    // step after step and only the few near where they meet change hands.
    const auto generation = static_cast<uint32_t>(opened >> 32);
    const bool own = block == static_cast<size_t>(thread);
    std::atomic<uint64_t>& claim = claims_[block].word;
    uint64_t word = claim.load(std::memory_order_acquire);
    for (;;) {
        const auto held = static_cast<uint32_t>(word >> 32);
        if (held != generation) {
            if (static_cast<int32_t>(held - generation) > 0) return false;  // a later job's: this one is over
            // Still the last job's: open it for this one. A job is done only once every block with a task
            // was opened, so a thread that woke late opens only empty ones and runs nothing.
            claim.compare_exchange_weak(word, opened, std::memory_order_acq_rel, std::memory_order_acquire);
            continue;
        }
        const auto next = static_cast<uint32_t>(word >> 16 & 0xffff);
        const auto end = static_cast<uint32_t>(word & 0xffff);
        if (next >= end) return true;
        const uint64_t taken = own ? word + kNextOne : word - 1;
        if (!claim.compare_exchange_weak(word, taken, std::memory_order_acq_rel, std::memory_order_acquire)) continue;
        task_(context_, own ? next : end - 1, thread);
        done_.fetch_add(1, std::memory_order_release);
        word = claim.load(std::memory_order_acquire);
    }
}

void WorkerPool::work(int thread) {
    uint32_t seen = 0;
    for (;;) {
        const auto start = std::chrono::steady_clock::now();
        while (generation_.load(std::memory_order_acquire) == seen) {
            for (int i = 0; i < kPausesPerLook; ++i) relax();
            if (std::chrono::steady_clock::now() - start < kSpinTime) continue;
            sleepers_.fetch_add(1, std::memory_order_seq_cst);
            while (generation_.load(std::memory_order_seq_cst) == seen) generation_.wait(seen);
            sleepers_.fetch_sub(1, std::memory_order_relaxed);
        }
        seen = generation_.load(std::memory_order_acquire);
        if (stop_.load(std::memory_order_relaxed)) return;
        drain(seen, thread);
    }
}

}  // namespace nv
