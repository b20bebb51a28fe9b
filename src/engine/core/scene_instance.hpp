#pragma once
// The single controller of its kind in a scene, reached from anywhere as T::instance.
#include <cassert>

#include "engine/core/behaviour.hpp"

namespace nv {

/// The rule: T::instance is the last T woken in a loaded scene. It is cleared when that object is
/// destroyed, which its scene's unload and its world's teardown both do, so a world never leaves a
/// stale pointer behind. An object that never wakes (a template in an inactive holder) never claims
/// it. The engine claims and releases it around awake() and onDestroy(), so a class with its own
/// awake() or onDestroy() cannot forget either. Two live T claiming it at once is a fault: debug
/// builds assert.
///
///     class Referee : public SceneInstance<Referee> { ... };  // reached as Referee::instance
template <class T, class Base = Behaviour>
class SceneInstance : public BehaviourOf<T, Base> {
    static inline T* current_ = nullptr;
    static inline const SceneInstance* holder_ = nullptr;

public:
    /// The live instance, or null. Read-only: only the engine sets it.
    static inline T* const& instance = current_;

protected:
    SceneInstance() = default;
    // A copy has not woken yet: it claims the instance only when it does.
    SceneInstance(const SceneInstance& o) : BehaviourOf<T, Base>(o) {}
    ~SceneInstance() override { release(); }

private:
    void claimInstance() final {
        assert((!holder_ || holder_ == this) && "two live objects claim the same scene instance");
        holder_ = this;
        current_ = static_cast<T*>(this);
    }
    void releaseInstance() final { release(); }
    void release() {
        if (holder_ != this) return;
        holder_ = nullptr;
        current_ = nullptr;
    }
};

}  // namespace nv
