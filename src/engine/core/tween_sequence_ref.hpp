#pragma once
// A handle to a sequence: lays tweens and callbacks out on its timeline.
// Build it in one go, before it first plays.
#include "engine/core/tween_ref.hpp"

namespace nv {

class TweenSequence;

class SequenceRef : public TweenRef {
public:
    SequenceRef() = default;
    using TweenRef::TweenRef;

    /// Places `tween` after everything placed so far; the sequence owns it from then on.
    SequenceRef& append(const TweenRef& tween);
    /// Places `tween` to start with the last tween, callback or interval placed.
    SequenceRef& join(const TweenRef& tween);
    /// Places `tween` at `atTime` seconds from the start of the sequence.
    SequenceRef& insert(float atTime, const TweenRef& tween);
    /// Adds `seconds` of waiting after everything placed so far.
    SequenceRef& appendInterval(float seconds);
    /// Runs `fn` when the play head reaches the end of everything placed so far.
    SequenceRef& appendCallback(SmallFunction<void()> fn);
    /// Runs `fn` when the play head reaches `atTime` seconds.
    SequenceRef& insertCallback(float atTime, SmallFunction<void()> fn);

    SequenceRef& setEase(Ease ease);
    SequenceRef& setDelay(float seconds);
    SequenceRef& setLoops(int count, LoopType type = LoopType::Restart);
    SequenceRef& setRealtime(bool realtime = true);
    SequenceRef& onComplete(SmallFunction<void()> fn);
    SequenceRef& onUpdate(SmallFunction<void()> fn);

private:
    using TweenRef::setRelative;  // a sequence has no value of its own to offset
    std::shared_ptr<TweenSequence> sequence() const;
    void place(const TweenRef& tween, double at);
};

}  // namespace nv
