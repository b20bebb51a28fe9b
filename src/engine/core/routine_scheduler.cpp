/*
 * Runs routines from the frame loop. start() wraps a coroutine in a task record and runs it to its
 * first wait, where the awaitable calls suspend() to note what it waits for. resumeFrame() and
 * resumeEndOfFrame() later resume the tasks that are due. Stopped or finished work is only marked
 * dead while lists may be in use; compact() removes it at the end of each phase and keeps task
 * records for reuse.
 */
#include "engine/core/routine_scheduler.hpp"

#include <algorithm>
#include <new>

#include "engine/core/block_pool.hpp"

namespace nv {

namespace {
// Waits are sums of float frame times: 0.02 added ten times is 0.19999..., so a
// wait ends when its target is within this of the clock.
constexpr double kWaitEpsilon = 1e-5;
// A volley of a thousand balls has that many landings' routines running at once.
constexpr size_t kExpectedRoutines = 2048;
}  // namespace

void RoutineTaskDeleter::operator()(RoutineTask* t) const noexcept {
    // The record was built by placement new in pool memory, so it is destroyed by hand and its
    // block released with the size it was allocated with.
    t->~RoutineTask();
    BlockPool::release(t, sizeof(RoutineTask));
}

RoutineScheduler::RoutineScheduler() {
    tasks_.reserve(kExpectedRoutines);
    spare_.reserve(kExpectedRoutines);
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& t : tasks_)
        if (!t->dead && t->top) t->top.destroy();
}

RoutineId RoutineScheduler::start(Behaviour* owner, Routine r) {
    auto h = r.release();
    if (!h) return 0;
    RoutineTaskPtr task;
    if (spare_.empty()) {
        task.reset(::new (BlockPool::allocate(sizeof(RoutineTask))) RoutineTask());
    } else {
        task = std::move(spare_.back());
        spare_.pop_back();
        *task = RoutineTask{};
    }
    task->id = nextId_++;
    task->scheduler = this;
    task->owner = owner;
    task->top = h;
    task->leaf = h;
    h.promise().task = task.get();
    // The record's address stays fixed even if the routine starts others and tasks_ reallocates; a
    // reference into the vector would not.
    RoutineTask* t = task.get();
    tasks_.push_back(std::move(task));
    resume(t);
    return t->dead ? 0 : t->id;
}

void RoutineScheduler::suspend(RoutineTask* t, WaitKind kind, double seconds, const SmallFunction<bool()>* pred) {
    t->wait = kind;
    t->predicate = pred;
    // Prevents a second resume in the same frame: even a wait of 0 seconds begun in frame 10 ends
    // in frame 11 at the earliest.
    t->readyFrame = frame_ + 1;
    switch (kind) {
        case WaitKind::GameTime:
            // Begun at game time 2.0, a wait of 0.5 sets until to 2.5.
            t->until = gameTime_ + seconds;
            break;
        case WaitKind::RealTime:
            t->until = realTime_ + seconds;
            break;
        case WaitKind::EndOfFrame:
            // A wait begun in frame 10 before the end phase ends in frame 10; one begun during
            // that phase waits for frame 11, so a loop on endOfFrame() runs once a frame.
            t->readyFrame = inEndOfFrame_ ? frame_ + 1 : frame_;
            break;
        default:
            break;
    }
}

void RoutineScheduler::resume(RoutineTask* t) {
    t->wait = WaitKind::None;
    t->running = true;
    t->leaf.resume();
    t->running = false;
    // A routine that stopped itself was only marked dead, since its frame was still executing;
    // this second kill() destroys it.
    if (t->dead || t->top.done()) kill(t);
}

void RoutineScheduler::kill(RoutineTask* t) {
    t->dead = true;
    dirty_ = true;
    if (t->running || !t->top) return;  // destroyed when its resume returns
    // top is cleared before the destroy, so a kill() reached from a destructor in the frame
    // returns early instead of destroying it twice.
    auto h = std::exchange(t->top, {});
    t->predicate = nullptr;
    h.destroy();
}

void RoutineScheduler::stop(RoutineId id) {
    for (auto& t : tasks_)
        if (t->id == id && !t->dead) kill(t.get());
}

void RoutineScheduler::stopAll(const Behaviour* owner) {
    for (size_t i = 0; i < tasks_.size(); ++i)
        if (tasks_[i]->owner == owner && !tasks_[i]->dead) kill(tasks_[i].get());
}

void RoutineScheduler::invoke(Behaviour* owner, double at, SmallFunction<void()> fn) {
    invokes_.push_back({owner, at, std::move(fn)});
}

void RoutineScheduler::cancelInvokes(const Behaviour* owner) {
    // Marked, not erased, because an invoked function may call this while resumeFrame() is
    // indexing the list.
    for (auto& inv : invokes_)
        if (inv.owner == owner) inv.dead = true;
    dirty_ = true;
}

void RoutineScheduler::ownerDestroyed(const Behaviour* owner) {
    stopAll(owner);
    cancelInvokes(owner);
}

void RoutineScheduler::resumeFrame(uint64_t frame, double gameTime, double realTime) {
    frame_ = frame;
    gameTime_ = gameTime;
    realTime_ = realTime;
    // The count is fixed up front, so routines started during the loop, which have already run to
    // their first wait, are not visited.
    const size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineTask* t = tasks_[i].get();
        if (t->dead || t->running || t->readyFrame > frame) continue;
        bool due = false;
        switch (t->wait) {
            case WaitKind::GameTime:
                due = gameTime + kWaitEpsilon >= t->until;
                break;
            case WaitKind::RealTime:
                due = realTime + kWaitEpsilon >= t->until;
                break;
            case WaitKind::NextFrame:
                due = true;
                break;
            case WaitKind::Until:
                // An empty predicate counts as due, so such a wait ends on the next frame instead
                // of hanging.
                due = !t->predicate || !*t->predicate || (*t->predicate)();
                break;
            default:
                break;
        }
        if (due) resume(t);
    }
    // Invokes added while running these keep their place for a later frame.
    const size_t m = invokes_.size();
    for (size_t i = 0; i < m && i < invokes_.size(); ++i) {
        if (invokes_[i].dead || gameTime + kWaitEpsilon < invokes_[i].at) continue;
        // Marked dead and moved out before the call, because fn may add invokes and reallocate the
        // vector that held it.
        invokes_[i].dead = true;
        dirty_ = true;
        auto fn = std::move(invokes_[i].fn);
        if (fn) fn();
    }
    compact();
}

void RoutineScheduler::resumeEndOfFrame(uint64_t frame) {
    frame_ = frame;
    inEndOfFrame_ = true;
    const size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineTask* t = tasks_[i].get();
        if (!t->dead && !t->running && t->wait == WaitKind::EndOfFrame && t->readyFrame <= frame) resume(t);
    }
    inEndOfFrame_ = false;
    compact();
}

void RoutineScheduler::compact() {
    if (!dirty_) return;
    dirty_ = false;
    // Ended records go to the spares; the rest keep their order: routines resume in start order.
    size_t w = 0;
    // With A live, B dead and C live, B goes to the spares, C moves to index 1 and the list
    // shrinks to 2. A dead record still running stays until its resume returns, where kill() sets
    // dirty_ again.
    for (size_t r = 0; r < tasks_.size(); ++r) {
        if (tasks_[r]->dead && !tasks_[r]->running)
            spare_.push_back(std::move(tasks_[r]));
        else if (w != r)
            tasks_[w++] = std::move(tasks_[r]);
        else
            ++w;
    }
    tasks_.resize(w);
    std::erase_if(invokes_, [](const Invoke& inv) { return inv.dead; });
}

size_t RoutineScheduler::liveCount() const {
    // Records marked dead but not yet compacted are left out.
    return static_cast<size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->dead; }));
}

}  // namespace nv
