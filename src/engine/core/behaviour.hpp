#pragma once
// Behaviours: the game's code attached to nodes, called by the frame loop.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/math_types.hpp"
#include "engine/core/routine.hpp"

namespace nv {

class Node;
class World;
class Renderable;
class Collider2D;
class Rigidbody2D;
struct Time;
class Input;
class TweenManager;
class Prefs;
class Random;
class Clock;

/// A solid contact as the behaviours of both sides see it.
struct Collision {
    Collider2D* collider = nullptr;    // the other side's collider
    Rigidbody2D* rigidbody = nullptr;  // the other side's body, when it has one
    Node* node = nullptr;              // the other side's node
    Vec2 point{};                      // contact point in world space
    Vec2 normal{};                     // pointing from the other side towards this one
    Vec2 relativeVelocity{};
};

class Behaviour {
public:
    Behaviour() : serial_(nextSerial()) {}
    virtual ~Behaviour();
    Behaviour& operator=(const Behaviour&) = delete;

    /// A copy of this behaviour for instantiate(); runtime state is not copied.
    virtual std::unique_ptr<Behaviour> clone() const = 0;

    Node* node() const { return node_; }
    /// A number no other behaviour made in this run has: tells a new behaviour from one that was at its address.
    uint64_t serial() const { return serial_; }
    /// True for the components the renderer draws, so it finds them each frame without a cast.
    bool drawn() const { return drawn_; }
    /// The world of the node; only valid while attached.
    World& world() const;
    bool enabled() const { return enabled_; }
    /// Enables or disables updates; routines keep running (only deactivating the node stops them).
    void setEnabled(bool e);
    bool isActiveAndEnabled() const;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void onDestroy() {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onTriggerEnter(Collider2D*) {}
    virtual void onTriggerStay(Collider2D*) {}
    /// The app lost (true) or regained (false) the foreground.
    virtual void onApplicationPause(bool) {}
    /// The text this behaviour shows, for scene dumps (labels override it).
    virtual std::string dumpText() const { return {}; }

    /// Starts a timed routine owned by this behaviour; it runs at once up to its first wait.
    RoutineId startRoutine(Routine r);
    /// Ends one routine of this behaviour.
    void stopRoutine(RoutineId id);
    /// Ends every routine of this behaviour (not the invokeAfter calls).
    void stopAllRoutines();
    /// Calls fn after `delay` seconds of game time, even if stopAllRoutines runs; cancelled when the node dies.
    void invokeAfter(float delay, SmallFunction<void()> fn);
    /// Cancels the pending invokeAfter calls of this behaviour.
    void cancelInvokes();

    // Shortcuts to the world's facilities.
    Time& time() const;
    Input& input() const;
    TweenManager& tweens() const;
    Prefs& prefs() const;
    Random& random() const;
    Clock& clock() const;

    template <class T>
    T* getComponent() const;

protected:
    Behaviour(const Behaviour& o) : enabled_(o.enabled_), drawn_(o.drawn_), serial_(nextSerial()) {}

private:
    friend class Node;
    friend class World;
    friend class Renderable;  // marks itself drawn
    // Set by SceneInstance: the engine claims the instance just before awake() and releases it
    // just after onDestroy().
    virtual void claimInstance() {}
    virtual void releaseInstance() {}
    /// awake(), once, with the instance claimed first.
    void wake();
    /// onDestroy() when it woke, then the instance let go.
    void destroyed();
    static uint64_t nextSerial() {
        static uint64_t next = 0;
        return ++next;
    }

    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran without a matching onDisable
    bool drawn_ = false;          // a Renderable
    int32_t worldIndex_ = -1;     // slot in the world's behaviour list
    uint64_t serial_;
};

/// Base for concrete behaviours: supplies clone() through the copy constructor.
template <class Derived, class Base = Behaviour>
class BehaviourOf : public Base {
public:
    using Base::Base;
    std::unique_ptr<Behaviour> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

protected:
    BehaviourOf() = default;
    BehaviourOf(const BehaviourOf&) = default;
};

}  // namespace nv

#include "engine/core/node.hpp"

namespace nv {
template <class T>
T* Behaviour::getComponent() const {
    return node_ ? node_->getComponent<T>() : nullptr;
}
}  // namespace nv
