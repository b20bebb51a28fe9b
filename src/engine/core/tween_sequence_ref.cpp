/*
 * Builds a sequence by working out a start time for each piece and handing it to the TweenSequence
 * behind the handle. Appending uses the current cycle length, joining the last placed start, and
 * inserting a checked time from the caller. The order of the building calls therefore decides the
 * layout.
 */
#include "engine/core/tween_sequence_ref.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/tween_sequence.hpp"

namespace nv {

namespace {
double validTime(float seconds, const char* what) {
    if (std::isfinite(seconds) && seconds >= 0) return seconds;
    logWarning("sequence: {} {} is not a length of time; using 0", what, seconds);
    return 0;
}
}  // namespace

// The cast is unchecked, so a SequenceRef must only be made from a pointer to a TweenSequence. A
// dead handle gives null.
std::shared_ptr<TweenSequence> SequenceRef::sequence() const { return std::static_pointer_cast<TweenSequence>(live()); }

void SequenceRef::place(const TweenRef& tween, double at) {
    auto s = sequence();
    if (!s) return;
    // A dead tween arrives as null, which add() logs and refuses.
    s->add(tween.live(), at);
}

SequenceRef& SequenceRef::append(const TweenRef& tween) {
    if (auto s = sequence()) place(tween, s->cycleDuration());
    return *this;
}

SequenceRef& SequenceRef::join(const TweenRef& tween) {
    if (auto s = sequence()) place(tween, s->lastPlaced());
    return *this;
}

SequenceRef& SequenceRef::insert(float atTime, const TweenRef& tween) {
    place(tween, validTime(atTime, "insert time"));
    return *this;
}

SequenceRef& SequenceRef::appendInterval(float seconds) {
    if (auto s = sequence()) {
        // On a sequence of 3 seconds, an interval of 1 leaves the last placed time at 3 and the
        // end at 4: a join then starts with the wait, an append after it.
        s->addInterval(s->cycleDuration(), validTime(seconds, "interval"));
    }
    return *this;
}

SequenceRef& SequenceRef::appendCallback(SmallFunction<void()> fn) {
    if (auto s = sequence()) s->addCallback(std::move(fn), s->cycleDuration());
    return *this;
}

SequenceRef& SequenceRef::insertCallback(float atTime, SmallFunction<void()> fn) {
    if (auto s = sequence()) s->addCallback(std::move(fn), validTime(atTime, "callback time"));
    return *this;
}

// The setters from here on only forward to TweenRef, but return SequenceRef so that append() and
// the like can still follow in a chain.
SequenceRef& SequenceRef::setEase(Ease ease) {
    TweenRef::setEase(ease);
    return *this;
}

SequenceRef& SequenceRef::setDelay(float seconds) {
    TweenRef::setDelay(seconds);
    return *this;
}

SequenceRef& SequenceRef::setLoops(int count, LoopType type) {
    TweenRef::setLoops(count, type);
    return *this;
}

SequenceRef& SequenceRef::setRealtime(bool realtime) {
    TweenRef::setRealtime(realtime);
    return *this;
}

SequenceRef& SequenceRef::onComplete(SmallFunction<void()> fn) {
    TweenRef::onComplete(std::move(fn));
    return *this;
}

SequenceRef& SequenceRef::onUpdate(SmallFunction<void()> fn) {
    TweenRef::onUpdate(std::move(fn));
    return *this;
}

}  // namespace nv
