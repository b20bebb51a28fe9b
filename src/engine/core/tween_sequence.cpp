/*
 * Turns a time on the sequence's own clock into seeks on its children. seek() takes off the delay,
 * splits the rest into a loop number and a position, and headAt() bends that by loop type and ease
 * into a play head. playTo() then moves the entries from the old head to the new one, and
 * beginCycle() readies them between loops. Callbacks may halt the sequence or add entries midway,
 * so the code checks halted() after running them and reads entries by index.
 */
#include "engine/core/tween_sequence.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"

namespace nv {

namespace {
// A loop far shorter than a frame would play thousands of times in one step;
// past this many, the loops in between are skipped rather than stall the frame.
constexpr double kMaxLoopsPerStep = 1000;
}  // namespace

TweenSequence::TweenSequence() { ease = Ease::Linear; }

// Worked out anew on each call, since a child's total may change after it was placed. An interval
// ending at 2 and a child of 1 second placed at 1.5 give 2.5.
double TweenSequence::cycleDuration() const {
    double d = end_;
    for (const Entry& e : entries_) d = std::max(d, e.at + (e.tween ? e.tween->totalDuration() : 0.0));
    return d;
}

bool TweenSequence::add(const std::shared_ptr<Tween>& child, double at) {
    if (!child) {
        logWarning("sequence: a missing or finished tween was not added");
        return false;
    }
    // Walking up from this sequence finds the child among its ancestors too, which would otherwise
    // close a ring of parents.
    for (const Tween* p = this; p; p = p->parent())
        if (p == child.get()) {
            logWarning("sequence: a sequence cannot contain itself");
            return false;
        }
    if (child->parent()) {
        logWarning("sequence: the tween is already in a sequence");
        return false;
    }
    if (!child->active()) {
        logWarning("sequence: a finished or killed tween was not added");
        return false;
    }
    if (child->begun() && !child->appliedAtCreation()) {
        logWarning("sequence: a tween that already plays was not added");
        return false;
    }
    if (child->loops < 0) logWarning("sequence: an endless tween plays once inside a sequence");
    child->prepareForNesting();
    child->setParent(this);
    insertEntry({child, nullptr, std::max(0.0, at), false});
    return true;
}

void TweenSequence::addCallback(SmallFunction<void()> fn, double at) {
    if (!fn) {
        logWarning("sequence: an empty callback was not added");
        return;
    }
    auto callback = std::allocate_shared<SmallFunction<void()>>(PoolAllocator<SmallFunction<void()>>(), std::move(fn));
    insertEntry({nullptr, std::move(callback), std::max(0.0, at), false});
}

void TweenSequence::addInterval(double at, double seconds) {
    lastPlaced_ = at;
    end_ = std::max(end_, at + seconds);
}

void TweenSequence::insertEntry(Entry e) {
    lastPlaced_ = e.at;
    // The upper bound puts a new entry behind those of equal time, so they play in the order
    // added.
    const auto it =
        std::upper_bound(entries_.begin(), entries_.end(), e.at, [](double at, const Entry& x) { return at < x.at; });
    entries_.insert(it, std::move(e));
}

// With a cycle of 2 seconds, yoyo and linear ease, position 0.5 of loop 1 gives p = 0.25, mirrored
// to 0.75, so the head stands at 1.5.
double TweenSequence::headAt(double cycle, double pos) const {
    const double d = cycleDuration();
    if (d <= 0) return 0;
    double p = pos / d;
    if (loopType == LoopType::Yoyo && std::fmod(cycle, 2.0) == 1.0) p = 1.0 - p;
    if (ease == Ease::Linear) return d * p;  // stays in double: children's ends line up with the sequence's
    return d * easeProgress(ease, static_cast<float>(p));
}

void TweenSequence::seek(double t, double inc) {
    if (ownerLost()) return;
    const double total = totalDuration();
    t = std::clamp(t, 0.0, total);
    // The same time with another `inc` is still a change, as an enclosing incremental loop shifts
    // the children's values.
    if (t == local_ && inc == lastInc_) return;
    const double prev = local_;
    local_ = t;
    lastInc_ = inc;
    if (t < delay && !started_) return;
    started_ = true;

    const double d = cycleDuration();
    const int n = effectiveLoops();
    const double played = std::max(0.0, t - delay);
    double cycle = 0;
    double pos = d;
    // With a delay of 1, a cycle of 2 and three loops, t = 6 gives loop 2 at position 1. At t = 7
    // the division gives loop 3, which is held to loop 2 at position 2: the end of the last loop,
    // not the start of a fourth.
    if (d > 0) {
        cycle = std::floor(played / d);
        pos = played - cycle * d;
        if (n > 0 && cycle >= n) {
            cycle = n - 1;
            pos = d;
        }
    } else if (n > 0) {
        cycle = n - 1;
    }
    if (t >= prev) {
        // Every loop passed in this step plays to its end, so no callback of it is skipped.
        if (cycle - cycle_ > kMaxLoopsPerStep) beginCycle(cycle - 1, inc);
        while (cycle_ < cycle) {
            playTo(headAt(cycle_, d), inc);
            if (halted()) return;
            beginCycle(cycle_ + 1, inc);
        }
    } else {
        // Going backwards jumps straight to the loop, without replaying those in between.
        cycle_ = cycle;
    }
    playTo(headAt(cycle, pos), inc);
    if (halted()) return;
    call(onUpdate);
    // Only the step that crosses the end finishes, so a repeated seek there does not complete
    // twice.
    if (t >= total && prev < total && !halted()) finish();
}

void TweenSequence::playTo(double h, double inc) {
    // Offsets of nested incremental loops add up: `inc` 2 from outside and loop 3 here give the
    // children 5.
    const double k = inc + (loopType == LoopType::Incremental ? cycle_ : 0.0);
    // Entries are read by index each time: a callback may add to the list.
    if (h >= head_) {
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (halted()) return;
            const double at = entries_[i].at;
            if (entries_[i].callback) {
                if (entries_[i].fired || h < at) continue;
                // Marked before the call, so a callback that leads back here does not run itself
                // again.
                entries_[i].fired = true;
                const auto fn = entries_[i].callback;
                (*fn)();
                continue;
            }
            Tween* c = entries_[i].tween.get();
            if (h >= at)
                c->seek(h - at, k);
            else if (c->reached())
                c->resetTimeline(true, k);
        }
    } else {
        // Backwards, later entries go first so that the earliest one's value is the one left standing.
        for (size_t i = entries_.size(); i-- > 0;) {
            if (halted()) return;
            Tween* c = entries_[i].tween.get();
            // Callback entries hold no tween and are passed over, so none runs while the head
            // moves backwards.
            if (!c || !c->reached()) continue;
            const double at = entries_[i].at;
            if (h >= at)
                c->seek(h - at, k);
            else
                c->resetTimeline(true, k);
        }
    }
    head_ = h;
}

// Restart rewinds the children last to first, leaving the earliest one's value standing. Yoyo
// re-arms callbacks only for even loops, the ones that play forwards. Incremental leaves the
// values where they are and hands the children the new loop's offset.
void TweenSequence::beginCycle(double cycle, double inc) {
    switch (loopType) {
        case LoopType::Restart:
            for (size_t i = entries_.size(); i-- > 0;)
                if (entries_[i].tween) entries_[i].tween->resetTimeline(true, inc);
            for (Entry& e : entries_) e.fired = false;
            break;
        case LoopType::Yoyo:
            if (std::fmod(cycle, 2.0) == 0.0)
                for (Entry& e : entries_) e.fired = false;
            break;
        case LoopType::Incremental:
            for (Entry& e : entries_) {
                if (e.tween) e.tween->resetTimeline(false, inc + cycle);
                e.fired = false;
            }
            break;
    }
    cycle_ = cycle;
    // An odd yoyo loop begins at the far end, and the head must start there for playTo() to choose
    // the right direction.
    head_ = headAt(cycle, 0);
}

void TweenSequence::resetTimeline(bool rewind, double inc) {
    for (size_t i = entries_.size(); i-- > 0;) {
        Entry& e = entries_[i];
        e.fired = false;
        if (e.tween) e.tween->resetTimeline(rewind && started_, inc);
    }
    cycle_ = 0;
    head_ = 0;
    // Seek times are never below 0, so -1 makes the next seek count as a change even at 0.
    local_ = -1;
    lastInc_ = inc;
    finished_ = false;
}

}  // namespace nv
