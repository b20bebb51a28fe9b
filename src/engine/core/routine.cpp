/*
 * Connects coroutine frames to the scheduler. Awaiting a routine makes it the task's leaf, the
 * frame the scheduler resumes; when it ends, control passes straight back to the frame that
 * awaited it. The timed waits record themselves as the leaf and register with the scheduler.
 */
#include "engine/core/routine.hpp"

#include <exception>

#include "engine/core/block_pool.hpp"
#include "engine/core/log.hpp"
#include "engine/core/routine_scheduler.hpp"

namespace nv {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        if (p.task) p.task->leaf = p.continuation;
        return p.continuation;
    }
    // The outermost routine has nobody to continue, so control returns to whoever called resume().
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    // Rethrown only to read its type. The exception goes no further: a routine awaiting this one
    // carries on as after a normal end.
    try {
        throw;
    } catch (const std::exception& e) {
        logError("routine ended by an exception: {}", e.what());
    } catch (...) {
        logError("routine ended by an unknown exception");
    }
}

void* Routine::promise_type::operator new(std::size_t bytes) { return BlockPool::allocate(bytes); }

void Routine::promise_type::operator delete(void* frame, std::size_t bytes) noexcept {
    BlockPool::release(frame, bytes);
}

std::coroutine_handle<> Routine::await_suspend(Handle caller) noexcept {
    auto& p = h_.promise();
    // The inner routine shares the caller's task, so its own waits suspend the whole chain.
    p.task = caller.promise().task;
    p.continuation = caller;
    if (p.task) p.task->leaf = h_;
    return h_;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    if (auto* t = h.promise().task) {
        t->leaf = h;
        t->scheduler->suspend(t, realtime ? WaitKind::RealTime : WaitKind::GameTime, seconds, nullptr);
    }
}

void WaitForFrame::await_suspend(Routine::Handle h) const noexcept {
    if (auto* t = h.promise().task) {
        t->leaf = h;
        t->scheduler->suspend(t, kind, 0, nullptr);
    }
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    if (auto* t = h.promise().task) {
        t->leaf = h;
        t->scheduler->suspend(t, WaitKind::Until, 0, &predicate);
    }
}

}  // namespace nv
