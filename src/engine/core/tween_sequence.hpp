#pragma once
// Tweens and callbacks laid out on one timeline, played, looped and killed as
// a unit. A tween put into a sequence is owned by it from then on.
#include <memory>
#include <vector>

#include "engine/core/block_pool.hpp"
#include "engine/core/tween.hpp"

namespace nv {

class TweenSequence : public Tween {
public:
    TweenSequence();

    double cycleDuration() const override;
    void seek(double t, double inc) override;
    void resetTimeline(bool rewind, double inc) override;

    /// Places `child` at `at` seconds; false (with a logged reason) when it cannot be nested.
    bool add(const std::shared_ptr<Tween>& child, double at);
    /// Runs `fn` each time the play head passes `at` going forwards.
    void addCallback(SmallFunction<void()> fn, double at);
    /// Places a wait of `seconds` at `at`: the timeline lasts at least until its end.
    void addInterval(double at, double seconds);
    /// Where the last tween, callback or interval was placed (join puts the next one there too).
    double lastPlaced() const { return lastPlaced_; }

private:
    struct Entry {
        std::shared_ptr<Tween> tween;                     // null for a callback
        std::shared_ptr<SmallFunction<void()>> callback;  // shared so that a running callback survives the list growing
        double at = 0;
        bool fired = false;
    };
    void insertEntry(Entry e);
    void playTo(double head, double inc);
    void beginCycle(double cycle, double inc);
    double headAt(double cycle, double pos) const;

    std::vector<Entry, PoolAllocator<Entry>> entries_;  // sorted by time, in the order added among equal times
    double end_ = 0;                                    // the end set by intervals
    double lastPlaced_ = 0;
    double cycle_ = 0;
    double head_ = 0;
};

}  // namespace nv
