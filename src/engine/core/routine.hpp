#pragma once
// Timed routines as C++20 coroutines. A routine is started on a behaviour and
// resumed by the world's scheduler at its waits:
//   Routine blink(Node* n) { for (;;) { n->setActive(!n->activeSelf()); co_await wait(0.5f); } }
// Pass state as parameters: a capturing lambda used as a coroutine dangles.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/core/small_function.hpp"

namespace nv {

using RoutineId = uint64_t;
struct RoutineTask;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineTask* task = nullptr;           // the started routine this frame belongs to
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if any
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames come from the engine's block pool: routines start many times a frame in a volley.
        static void* operator new(std::size_t bytes);
        static void operator delete(void* frame, std::size_t bytes) noexcept;
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    /// Hands the coroutine frame over to the scheduler.
    Handle release() { return std::exchange(h_, {}); }

    // Awaiting a routine runs it inside the caller's routine until it ends.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle caller) noexcept;
    void await_resume() const noexcept {}

private:
    Handle h_;
};

enum class WaitKind { None, GameTime, RealTime, NextFrame, EndOfFrame, Until };

/// Suspends until `seconds` of game time (or real time) have passed. Reusable.
struct WaitForSeconds {
    double seconds = 0;
    bool realtime = false;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Suspends until the next frame's routine phase, or this frame's end.
struct WaitForFrame {
    WaitKind kind = WaitKind::NextFrame;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Suspends until the predicate holds, checked once per frame. The predicate stays in the wait object, which
/// lives in the routine's frame while it waits.
struct WaitUntil {
    SmallFunction<bool()> predicate;
    bool await_ready() const { return predicate && predicate(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

inline WaitForSeconds wait(float seconds) { return {seconds, false}; }
inline WaitForSeconds waitRealtime(float seconds) { return {seconds, true}; }
inline WaitForFrame nextFrame() { return {WaitKind::NextFrame}; }
inline WaitForFrame endOfFrame() { return {WaitKind::EndOfFrame}; }
inline WaitUntil until(SmallFunction<bool()> pred) { return {std::move(pred)}; }

}  // namespace nv
