#pragma once
// A few threads made once that share out numbered tasks with the caller.
//
// run() shares tasks 0..n-1 out between the threads, the caller included, and
// returns when all are done; it asks nothing of the heap. Each thread owns a
// block of neighbouring tasks, the same block for the same count each time,
// so the data of its tasks stays in its core's cache from run to run; one
// done with its own block takes what is left of the others' from their far
// end (a thread the system put aside before it began holds up nothing). Between runs a worker
// spins a little, so back-to-back runs find it awake, then sleeps, so an idle
// pool costs no core.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

namespace nv {

class WorkerPool {
public:
    /// Starts `workers` threads besides the caller's; 0 makes a pool that runs everything on the caller.
    explicit WorkerPool(int workers);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /// The threads besides the caller's.
    int workers() const { return static_cast<int>(threads_.size()); }

    /// Calls fn(task, thread) once for each task in 0..tasks-1, spread over the workers and the caller, and
    /// returns when every call has returned. `thread` is 0 on the caller and 1..workers() on the workers, so a
    /// task may use scratch of its thread's. Tasks run in no set order: each must touch only what is its own.
    /// Not reentrant: fn must not call run() on the same pool.
    template <class F>
    void run(size_t tasks, F& fn) {
        runTasks(
            tasks, [](void* f, size_t task, int thread) { (*static_cast<F*>(f))(task, thread); }, &fn);
    }

    /// The thread count `NV_PHYSICS_THREADS` forces, caller included; 0 when it is not set to 1 or more.
    static int threadsFromEnvironment();
    /// The hardware's threads less one for the rest of the game, at least 1 and at most `most`.
    static int threadsFromHardware(int most);

private:
    using Task = void (*)(void*, size_t, int);
    void runTasks(size_t tasks, Task task, void* context);
    void work(int thread);
    /// Runs tasks of the job published as `generation`, its own block first, until none is left.
    void drain(uint32_t generation, int thread);
    /// Takes and runs the tasks left in one thread's block, opening it as `opened` (its claim word for the
    /// job, all of it left) if no one has; false when a later job has begun.
    bool drainBlock(uint64_t opened, size_t block, int thread);

    // A block's claim word: the job's generation, the block's next task and its end, so a worker that wakes
    // late takes nothing of a job that is done, or of the next one.
    static constexpr uint64_t claimWord(uint32_t generation, uint32_t next, uint32_t end) {
        return static_cast<uint64_t>(generation) << 32 | static_cast<uint64_t>(next) << 16 | end;
    }
    static constexpr uint64_t kNextOne = 1u << 16;
    static constexpr size_t kMostTasks = 0xffff;
    struct alignas(64) Claim {
        std::atomic<uint64_t> word{0};
    };

    std::vector<std::thread> threads_;
    std::vector<Claim> claims_;  // per thread, its block of the current job
    // The current job: written before it is published, read only by a thread that holds one of its tasks.
    Task task_ = nullptr;
    void* context_ = nullptr;
    std::atomic<uint64_t> job_{0};  // the current job's generation and task count, read together
    // Each on its own cache line: every thread adds to done_, and the sleepers watch generation_.
    alignas(64) std::atomic<size_t> done_{0};          // tasks of the current job finished
    alignas(64) std::atomic<uint32_t> generation_{0};  // a new job, or the end, bumps it
    std::atomic<int> sleepers_{0};                     // workers waiting on generation_: a job wakes them only then
    std::atomic<bool> stop_{false};
};

}  // namespace nv
