/*
 * Runs a behaviour's lifecycle steps and passes its routines, delayed calls and service lookups to
 * the world, which it reaches through its node. Flags on the behaviour make awake run once and
 * keep onEnable and onDisable in pairs. Without a world, stopping, delaying and cancelling do
 * nothing, whereas the service shortcuts require one.
 */
#include "engine/core/behaviour.hpp"

#include <cassert>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace nv {

Behaviour::~Behaviour() = default;

World& Behaviour::world() const {
    assert(node_ && node_->world());
    return *node_->world();
}

void Behaviour::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    if (node_ && node_->world()) node_->world()->markLive(this);
    if (!node_ || !node_->activeInHierarchy()) return;
    // The flag flips before the callback, so a nested call sees the new state: setEnabled(false)
    // inside onEnable runs onDisable at once.
    if (e && !enabledCalled_) {
        enabledCalled_ = true;
        onEnable();
    } else if (!e && enabledCalled_) {
        enabledCalled_ = false;
        onDisable();
    }
}

void Behaviour::wake() {
    if (awoken_) return;
    awoken_ = true;
    claimInstance();
    awake();
}

void Behaviour::destroyed() {
    if (awoken_) onDestroy();
    releaseInstance();
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && node_ && node_->activeInHierarchy(); }

RoutineId Behaviour::startRoutine(Routine r) {
    // Only the node's activity counts here, not enabled_. The 0 returned means that nothing was
    // handed to the scheduler.
    if (!node_ || !node_->activeInHierarchy()) {
        logWarning("routine not started: node '{}' is inactive", node_ ? node_->name : std::string("?"));
        return 0;
    }
    return world().routines().start(this, std::move(r));
}

void Behaviour::stopRoutine(RoutineId id) {
    if (node_ && node_->world()) world().routines().stop(id);
}

void Behaviour::stopAllRoutines() {
    if (node_ && node_->world()) world().routines().stopAll(this);
}

void Behaviour::invokeAfter(float delay, SmallFunction<void()> fn) {
    // An inactive node is accepted, unlike in startRoutine; being in a world is enough.
    if (!node_ || !node_->world()) return;
    world().routines().invoke(this, world().time.time + delay, std::move(fn));
}

void Behaviour::cancelInvokes() {
    if (node_ && node_->world()) world().routines().cancelInvokes(this);
}

Time& Behaviour::time() const { return world().time; }
Input& Behaviour::input() const { return world().input; }
TweenManager& Behaviour::tweens() const { return world().tweens(); }
Prefs& Behaviour::prefs() const { return world().prefs(); }
Random& Behaviour::random() const { return world().random; }
Clock& Behaviour::clock() const { return world().clock; }

}  // namespace nv
