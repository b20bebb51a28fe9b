#pragma once
// A weak handle to a tween with chainable settings. Once the tween has
// finished or been killed, every call on the handle does nothing.
#include <memory>

#include "engine/core/small_function.hpp"
#include "engine/core/tween_types.hpp"

namespace nv {

class Tween;

class TweenRef {
public:
    TweenRef() = default;
    explicit TweenRef(std::weak_ptr<Tween> tween) : tween_(std::move(tween)) {}

    /// Sets the curve (out-quad unless changed).
    TweenRef& setEase(Ease ease);
    /// Waits `seconds` before starting; only before the tween has begun (negative counts as 0).
    TweenRef& setDelay(float seconds);
    /// Plays `count` times (below 0: forever; 0 counts as 1) with `type` between loops.
    TweenRef& setLoops(int count, LoopType type = LoopType::Restart);
    /// Makes the given end value an offset from the start value (read when the tween starts).
    TweenRef& setRelative(bool relative = true);
    /// Plays on real time, so it runs while the game's time scale is 0.
    TweenRef& setRealtime(bool realtime = true);
    /// Calls `fn` once the tween reaches its end (not when killed without completing, nor when its owner dies).
    TweenRef& onComplete(SmallFunction<void()> fn);
    /// Calls `fn` after each step that changed the value.
    TweenRef& onUpdate(SmallFunction<void()> fn);

    /// Stops the tween (a whole sequence when this tween is inside one); with `complete` it first jumps to the end and
    /// runs onComplete.
    void kill(bool complete = false);
    /// Holds the tween where it is until play().
    void pause();
    void play();
    /// True until the tween finishes, is killed or loses its owner.
    bool isActive() const;
    /// True while active and not paused.
    bool isPlaying() const;

protected:
    /// The tween while it still runs, else null.
    std::shared_ptr<Tween> live() const;

private:
    friend class SequenceRef;
    std::weak_ptr<Tween> tween_;
};

}  // namespace nv
