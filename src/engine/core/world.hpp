#pragma once
// The world: every loaded scene, the clocks, and the frame loop that drives the
// behaviours, physics, routines and tweens. One world per run (or per test).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/core/input.hpp"
#include "engine/core/node.hpp"
#include "engine/core/random.hpp"
#include "engine/core/routine_scheduler.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"

namespace nv {

class Prefs;
class PhysicsSystem;
class TweenManager;
class Camera;

/// The screen in pixels.
struct Screen {
    int width = 1080;
    int height = 1920;
    float aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time time;
    Input input;
    Random random;
    Clock clock;
    Screen screen;
    /// The folder for progress, logs and the service stand-ins' files (empty: the current folder).
    std::string dataFolder;
    /// The camera the game projects with; set by the camera when it is enabled.
    Camera* mainCamera = nullptr;
    /// Called once per frame at the render point of the loop (window or offscreen drawing).
    std::function<void()> onRender;
    /// Called at the start of each frame after input (the app polls the platform here).
    std::function<void()> onFrameStart;

    RoutineScheduler& routines() { return routines_; }
    TweenManager& tweens() { return *tweens_; }
    PhysicsSystem& physics() { return *physics_; }
    SceneManager& scenes() { return scenes_; }
    /// The preference store (in memory until the app opens a file).
    Prefs& prefs() { return *prefs_; }
    void setPrefs(std::unique_ptr<Prefs> prefs);

    // The frame loop.
    // Reads:    the real time of the frame, queued input, the time scale.
    // Keeps:    the game and real clocks, the fixed-step accumulator, every
    //           behaviour, routine, tween and pending destroy.
    // Produces: one frame: input -> fixed physics steps (contacts dispatched after
    //           each) -> start() of new behaviours -> update() -> due routines and
    //           invokes -> tweens -> render -> end-of-frame routines -> deferred
    //           destroys -> preference flush.
    /// Runs one frame that took `realDelta` seconds of real time.
    void frame(double realDelta);
    /// Runs n frames of exactly 1/60 s each (headless and tests).
    void step(int frames = 1);

    /// Schedules `node` to vanish at the end of this frame, or after `delay` game seconds.
    void destroy(Node* node, float delay = 0);
    /// Removes one behaviour from its node at the end of this frame.
    void destroy(Behaviour* behaviour);
    /// Destroys `node` and its subtree now (scene teardown; not from inside its own callbacks).
    void destroyImmediate(Node* node);
    /// Removes one behaviour from its node now (not from inside its own callbacks).
    void destroyImmediate(Behaviour* behaviour);
    /// A deep copy of `original` under `parent` (the active scene's root when null).
    Node* instantiate(const Node& original, Node* parent = nullptr);
    Node* instantiate(const Node& original, Node* parent, Vec3 worldPosition);
    /// A new empty top-level node of the active scene.
    Node* createNode(std::string name);

    /// The first active node with this name in the loaded scenes (hierarchy order).
    Node* findByName(std::string_view name) const;
    /// The first active and enabled behaviour of type T (creation order).
    template <class T>
    T* findObjectOfType() const;
    template <class T>
    std::vector<T*> findObjectsOfType() const;
    /// Every live behaviour in creation order (entries may be null until compaction).
    const std::vector<Behaviour*>& behaviours() const { return behaviours_; }

    /// The app went to the background (true) or came back (false).
    void setApplicationPaused(bool paused);
    bool applicationPaused() const { return paused_; }
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Used by Node and NodeRef.
    Node* resolve(uint32_t slot, uint32_t gen) const;

private:
    friend class Node;
    friend class Behaviour;
    friend class SceneManager;
    void registerNode(Node* n);
    void registerBehaviour(Behaviour* b);
    void unregisterBehaviour(Behaviour* b);
    /// Notes whether `b` is active and enabled now; called wherever either changes.
    void markLive(const Behaviour* b);
    void runDestroys();
    void teardown(Node* n, bool callDisable);
    void compactBehaviours();
    static std::unique_ptr<Node> cloneTree(const Node& src);

    struct Slot {
        Node* node = nullptr;
        uint32_t gen = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<Behaviour*> behaviours_;
    // Beside behaviours_, 1 where that behaviour is active and enabled: the frame's walks read these bytes
    // and skip the rest without touching them, so hidden nodes kept for later (a level's readied balls)
    // cost the frame next to nothing.
    std::vector<uint8_t> live_;
    bool behavioursDirty_ = false;
    struct PendingDestroy {
        NodeRef node;
        double at;
    };
    std::vector<PendingDestroy> destroys_;
    std::vector<PendingDestroy> dueDestroys_;  // reused each frame, so a pending destroy asks nothing of the heap
    std::vector<Handle<Behaviour>> componentDestroys_;

    RoutineScheduler routines_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<PhysicsSystem> physics_;
    std::unique_ptr<Prefs> prefs_;
    SceneManager scenes_;
    double fixedAccumulator_ = 0;
    bool paused_ = false;
    bool quitRequested_ = false;
};

template <class T>
T* World::findObjectOfType() const {
    for (Behaviour* b : behaviours_)
        if (b && b->isActiveAndEnabled())
            if (auto* t = dynamic_cast<T*>(b)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> World::findObjectsOfType() const {
    std::vector<T*> out;
    for (Behaviour* b : behaviours_)
        if (b && b->isActiveAndEnabled())
            if (auto* t = dynamic_cast<T*>(b)) out.push_back(t);
    return out;
}

}  // namespace nv
