#pragma once
// Owns every started routine and delayed call, and resumes them at the frame's
// routine and end-of-frame phases.
#include <memory>
#include <vector>

#include "engine/core/routine.hpp"
#include "engine/core/small_function.hpp"

namespace nv {

class Behaviour;

struct RoutineTask {
    RoutineId id = 0;
    class RoutineScheduler* scheduler = nullptr;
    Behaviour* owner = nullptr;
    Routine::Handle top;
    std::coroutine_handle<> leaf;  // the innermost awaiting frame, resumed at the wait's end
    WaitKind wait = WaitKind::None;
    double until = 0;
    const SmallFunction<bool()>* predicate = nullptr;  // in the waiting frame's wait object
    uint64_t readyFrame = 0;                           // the first frame at which the wait may end
    bool running = false;
    bool dead = false;
};

/// Task records come from the block pool: a volley starts a routine or two per landing ball.
struct RoutineTaskDeleter {
    void operator()(RoutineTask* t) const noexcept;
};
using RoutineTaskPtr = std::unique_ptr<RoutineTask, RoutineTaskDeleter>;

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Starts `r` for `owner` and runs it up to its first wait; 0 when it ended at once.
    RoutineId start(Behaviour* owner, Routine r);
    void stop(RoutineId id);
    void stopAll(const Behaviour* owner);
    /// Schedules fn at game time `at`; not ended by stopAll.
    void invoke(Behaviour* owner, double at, SmallFunction<void()> fn);
    void cancelInvokes(const Behaviour* owner);
    /// Forgets everything of `owner`: its routines and its delayed calls.
    void ownerDestroyed(const Behaviour* owner);

    /// Sets the clocks of the frame that has begun, so waits started during it count from now.
    void beginFrame(uint64_t frame, double gameTime, double realTime) {
        frame_ = frame;
        gameTime_ = gameTime;
        realTime_ = realTime;
    }
    /// Resumes routines whose delay, frame or condition is due; runs due invokes.
    void resumeFrame(uint64_t frame, double gameTime, double realTime);
    /// Resumes routines waiting for the end of this frame.
    void resumeEndOfFrame(uint64_t frame);

    size_t liveCount() const;
    size_t invokeCount() const { return invokes_.size(); }
    /// Ended routines' records kept for reuse, so starting one asks nothing of the heap.
    size_t spareCount() const { return spare_.size(); }

    // Used by the awaitables: the clock readings at the moment of suspension.
    void suspend(RoutineTask* task, WaitKind kind, double seconds, const SmallFunction<bool()>* pred);

private:
    void resume(RoutineTask* t);
    void kill(RoutineTask* t);
    void compact();

    struct Invoke {
        Behaviour* owner;
        double at;
        SmallFunction<void()> fn;
        bool dead = false;
    };
    std::vector<RoutineTaskPtr> tasks_;
    std::vector<RoutineTaskPtr> spare_;
    std::vector<Invoke> invokes_;
    RoutineId nextId_ = 1;
    uint64_t frame_ = 0;
    double gameTime_ = 0, realTime_ = 0;
    bool inEndOfFrame_ = false;
    bool dirty_ = false;
};

}  // namespace nv
