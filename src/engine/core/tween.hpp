#pragma once
// One animation of the tween manager: the timing, loops, ownership and
// callbacks that value tweens and sequences share. A tween is owned by the
// manager, or by the sequence it was put into; game code holds TweenRef
// handles, never a Tween.
#include "engine/core/node_ref.hpp"
#include "engine/core/small_function.hpp"
#include "engine/core/tween_types.hpp"

namespace nv {

class Tween {
public:
    Tween() = default;
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Settings, changed through the tween's handle.
    NodeRef owner;
    bool bound = false;  // an owner was given, so its death ends the tween
    float delay = 0;
    int loops = 1;  // below 0: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool relative = false;
    bool realtime = false;
    bool paused = false;
    SmallFunction<void()> onComplete;
    SmallFunction<void()> onUpdate;

    /// Seconds of one loop, the delay not included.
    virtual double cycleDuration() const = 0;
    /// Moves the play head to `t` seconds of this tween's own time (delay included) and applies the values there;
    /// `inc` is how many whole changes an incremental sequence around it adds.
    virtual void seek(double t, double inc) = 0;
    /// Forgets the play position for a new loop of the sequence around it; `rewind` also writes the start values back.
    virtual void resetTimeline(bool rewind, double inc) = 0;
    /// Lets a tween that already applied itself at creation re-apply after a setting changed.
    virtual void settingsChanged() {}
    /// Forgets any value applied at creation so that the tween replays from its place in a sequence.
    virtual void prepareForNesting() {}
    /// True while a tween made with no duration has applied its end value but not yet reached an update.
    virtual bool appliedAtCreation() const { return false; }

    /// The loop count in effect: endless loops inside a sequence play once, 0 plays once.
    int effectiveLoops() const;
    /// The delay plus every loop; infinity for endless loops.
    double totalDuration() const;

    /// The sequence holding this tween, or null for a top-level tween.
    Tween* parent() const { return parent_; }
    /// The top-level tween this one belongs to (itself when not nested).
    Tween* root();
    const Tween* root() const;
    void setParent(Tween* p) { parent_ = p; }

    /// True when the owner was given and has been destroyed.
    bool ownerLost() const { return bound && !owner.get(); }
    bool killed() const { return killed_; }
    bool finished() const { return finished_; }
    /// True once the play head has moved (or the tween applied itself at creation).
    bool begun() const { return local_ >= 0 || started_; }
    /// True when the play head of the sequence around it has reached this tween in the current pass.
    bool reached() const { return local_ >= 0; }
    /// True while this top-level tween or its root still runs.
    bool active() const;

    /// Advances a top-level tween by `dt` seconds; it is finished or killed afterwards when it reached its end.
    void advance(double dt);
    /// Stops the tween; with `complete` it first jumps to its end (the end of the current loop when endless) and runs
    /// onComplete.
    void kill(bool complete);

protected:
    /// Marks this pass finished and runs onComplete.
    void finish();
    /// True when the root was killed or asked to complete: running callbacks must stop.
    bool halted() const;
    /// Runs a stored callback so that it may replace or clear itself while it runs.
    static void call(SmallFunction<void()>& fn);

    double local_ = -1;  // play head in own time; below 0: not reached in this pass
    double lastInc_ = 0;
    bool started_ = false;  // start values were captured
    bool finished_ = false;

private:
    void completeNow();
    double currentCycle() const;

    Tween* parent_ = nullptr;
    double clock_ = 0;  // play time of a top-level tween
    bool killed_ = false;
    bool busy_ = false;  // inside its own step: completion waits for the step to end
    bool completeRequested_ = false;
    bool completing_ = false;  // jumping to the end: a further request to complete changes nothing
};

}  // namespace nv
