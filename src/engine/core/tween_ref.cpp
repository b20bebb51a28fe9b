/*
 * A handle call first turns the weak pointer into a usable tween through live(), then acts on the
 * tween itself, so a dead handle falls through and a chain of settings still runs to its end.
 * Changes to ease, delay, loops or the relative flag are followed by settingsChanged(), while
 * pausing and playing go to the root.
 */
#include "engine/core/tween_ref.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/tween.hpp"

namespace nv {

// The root's owner counts too, because a nested tween ends with its outermost sequence. The
// returned pointer also keeps the tween alive while the caller uses it.
std::shared_ptr<Tween> TweenRef::live() const {
    auto t = tween_.lock();
    if (!t || !t->active() || t->ownerLost() || t->root()->ownerLost()) return nullptr;
    return t;
}

TweenRef& TweenRef::setEase(Ease ease) {
    if (auto t = live()) {
        t->ease = ease;
        t->settingsChanged();
    }
    return *this;
}

TweenRef& TweenRef::setDelay(float seconds) {
    auto t = live();
    if (!t) return *this;
    if (!std::isfinite(seconds) || seconds < 0) {
        logWarning("tween: delay {} is not a length of time; using 0", seconds);
        seconds = 0;
    }
    // Once the play head has moved, a new delay would make the tween jump.
    if (t->begun() && !t->appliedAtCreation()) return *this;
    t->delay = seconds;
    t->settingsChanged();
    return *this;
}

TweenRef& TweenRef::setLoops(int count, LoopType type) {
    if (auto t = live()) {
        if (count < 0 && t->parent()) logWarning("tween: an endless tween plays once inside a sequence");
        // Every negative count is stored as -1, the one mark for endless.
        t->loops = count < 0 ? -1 : count;
        t->loopType = type;
        t->settingsChanged();
    }
    return *this;
}

TweenRef& TweenRef::setRelative(bool relative) {
    if (auto t = live()) {
        t->relative = relative;
        t->settingsChanged();
    }
    return *this;
}

TweenRef& TweenRef::setRealtime(bool realtime) {
    if (auto t = live()) t->realtime = realtime;
    return *this;
}

TweenRef& TweenRef::onComplete(SmallFunction<void()> fn) {
    if (auto t = live()) t->onComplete = std::move(fn);
    return *this;
}

TweenRef& TweenRef::onUpdate(SmallFunction<void()> fn) {
    if (auto t = live()) t->onUpdate = std::move(fn);
    return *this;
}

void TweenRef::kill(bool complete) {
    if (auto t = live()) t->kill(complete);
}

void TweenRef::pause() {
    // The flag sits on the root, so pausing one nested tween holds its whole sequence.
    if (auto t = live()) t->root()->paused = true;
}

void TweenRef::play() {
    if (auto t = live()) t->root()->paused = false;
}

bool TweenRef::isActive() const { return live() != nullptr; }

bool TweenRef::isPlaying() const {
    auto t = live();
    return t && !t->root()->paused;
}

}  // namespace nv
