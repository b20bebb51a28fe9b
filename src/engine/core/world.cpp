/*
 * Runs the game frame by frame and keeps the tables that nodes and behaviours are found through. A
 * frame sets the clocks, then runs input, scenes, physics steps, start(), update(), routines,
 * tweens and rendering, and carries out queued destroys near its end. Nodes are reached through
 * numbered slots with a generation, so a handle to a dead node resolves to null. Behaviours sit in
 * a flat list where removal leaves a hole, which is closed only after the frame's loops are over.
 */
#include "engine/core/world.hpp"

#include <algorithm>
#include <cstdlib>

#include "engine/core/log.hpp"
#include "engine/core/physics_system.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/tween_manager.hpp"

namespace nv {

namespace {
// A fixed step is due when the accumulator is within this of it: sums of
// frame times are not exact.
constexpr double kStepEpsilon = 1e-7;
// At most this many physics steps per frame: a long stall must not make the
// next frame take longer still.
constexpr int kMaxStepsPerFrame = 12;
}  // namespace

World::World()
    : tweens_(std::make_unique<TweenManager>()), physics_(std::make_unique<PhysicsSystem>(*this)),
      prefs_(Prefs::inMemory()), scenes_(*this) {
    // The logger is shared by the whole process, so a world made later uses the one already
    // registered.
    if (!spdlog::get("neonvolley")) initLog("", std::getenv("NV_TEST") != nullptr);
    // Room for the delayed destroys a scene keeps pending at once (effects that vanish after a while).
    constexpr size_t kPendingDestroys = 64;
    destroys_.reserve(kPendingDestroys);
    dueDestroys_.reserve(kPendingDestroys);
}

World::~World() {
    // Scenes go first, while the tables their nodes and behaviours unregister from are still
    // there.
    scenes_.clear();
    behaviours_.clear();
    live_.clear();
}

void World::setPrefs(std::unique_ptr<Prefs> prefs) {
    if (prefs) prefs_ = std::move(prefs);
}

void World::step(int frames) {
    for (int i = 0; i < frames && !quitRequested_; ++i) frame(1.0 / 60.0);
}

void World::frame(double realDelta) {
    // A long stall is cut to the maximum and a negative delta counts as 0; both the scaled and the
    // unscaled clock advance by this limited value.
    const float real = std::clamp(static_cast<float>(realDelta), 0.0f, time.maximumDeltaTime);
    time.unscaledDeltaTime = real;
    time.deltaTime = real * std::max(0.0f, time.timeScale);
    time.unscaledTime += real;
    time.time += time.deltaTime;
    ++time.frameCount;
    routines_.beginFrame(time.frameCount, time.time, time.unscaledTime);

    input.beginFrame();
    if (onFrameStart) onFrameStart();
    scenes_.update();

    // Scaled time feeds the physics, so a time scale of 0 adds no steps. With a fixed step of 0.02
    // and 0.05 gathered, two steps run and 0.01 waits for the next frame.
    fixedAccumulator_ += time.deltaTime;
    int steps = 0;
    while (fixedAccumulator_ + kStepEpsilon >= time.fixedDeltaTime && steps < kMaxStepsPerFrame) {
        fixedAccumulator_ -= time.fixedDeltaTime;
        physics_->fixedStep(time.fixedDeltaTime);
        ++steps;
    }
    // At the step limit the backlog is cut to one step and the rest is dropped. With a step of
    // 0.02 and 0.3 gathered, twelve steps use 0.24 and the 0.06 left becomes 0.02.
    if (steps == kMaxStepsPerFrame) fixedAccumulator_ = std::min<double>(fixedAccumulator_, time.fixedDeltaTime);

    // start(): only behaviours that existed when the phase began; later ones wait a frame.
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        // live_ mirrors isActiveAndEnabled(), so idle behaviours are skipped without reading the
        // objects. The full test below still matters, as does the null check: an earlier start()
        // may have destroyed this one, leaving a hole.
        if (!live_[i]) continue;
        Behaviour* b = behaviours_[i];
        if (b && !b->started_ && b->awoken_ && b->isActiveAndEnabled()) {
            b->started_ = true;
            b->start();
        }
    }
    // Counted again, but a behaviour added during the start phase is not yet started and so gets
    // no update() this frame.
    const size_t m = behaviours_.size();
    for (size_t i = 0; i < m; ++i) {
        if (!live_[i]) continue;
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->isActiveAndEnabled()) b->update();
    }
    routines_.resumeFrame(time.frameCount, time.time, time.unscaledTime);
    tweens_->update(time.deltaTime, time.unscaledDeltaTime);
    if (onRender) onRender();
    routines_.resumeEndOfFrame(time.frameCount);
    // Destroys wait for the end-of-frame routines, so nodes destroyed during the frame can still
    // be drawn and used until here. Compacting follows, as it moves indices that the loops above
    // rely on.
    runDestroys();
    compactBehaviours();
    prefs_->flush();
}

void World::destroy(Node* node, float delay) {
    if (!node || node->world_ != this) return;
    // The due time is on the scaled clock: a delay of 0.5 asked for at 3.0 falls due at 3.5, and
    // waits as long as the time scale is 0.
    destroys_.push_back({NodeRef(node), time.time + std::max(0.0f, delay)});
}

void World::destroy(Behaviour* behaviour) {
    if (behaviour && behaviour->node_) componentDestroys_.emplace_back(behaviour);
}

void World::runDestroys() {
    if (!componentDestroys_.empty()) {
        // The list is taken out first because removal runs behaviour code that may queue more;
        // those wait for the next call. A behaviour queued twice resolves to null the second time.
        auto list = std::move(componentDestroys_);
        componentDestroys_.clear();
        for (auto& h : list)
            if (Behaviour* b = h.get()) b->node_->removeBehaviourNow(b);
    }
    if (destroys_.empty()) return;
    // The due ones leave the list first, the others keep their order; destroying may add to the list.
    dueDestroys_.clear();
    size_t kept = 0;
    for (size_t i = 0; i < destroys_.size(); ++i) {
        if (destroys_[i].at <= time.time + 1e-9)
            dueDestroys_.push_back(destroys_[i]);
        else
            destroys_[kept++] = destroys_[i];
    }
    destroys_.erase(destroys_.begin() + static_cast<std::ptrdiff_t>(kept), destroys_.end());
    // A node that already went down with a destroyed ancestor resolves to null here.
    for (size_t i = 0; i < dueDestroys_.size(); ++i)
        if (Node* n = dueDestroys_[i].node.get()) destroyImmediate(n);
}

void World::destroyImmediate(Node* node) {
    // The destroying_ test stops a callback run during the teardown from destroying the same node
    // again.
    if (!node || node->world_ != this || node->destroying_) return;
    if (!node->parent_) {
        logError("a scene root cannot be destroyed; unload its scene instead");
        return;
    }
    const bool wasActive = node->activeInHierarchy_;
    node->destroying_ = true;
    // Runs while the subtree is still whole, so onDisable() can reach parents and children. Only
    // after the teardown does detach() hand over ownership, and the reset then frees the nodes.
    if (wasActive) node->refreshActive(false);  // onDisable across the subtree
    teardown(node, false);
    auto owned = node->detach();
    owned.reset();
}

void World::destroyImmediate(Behaviour* behaviour) {
    if (behaviour && behaviour->node_ && behaviour->node_->world_ == this)
        behaviour->node_->removeBehaviourNow(behaviour);
}

// Children go before their parent's own behaviours. The enabledCalled_ flag is cleared before
// onDisable(), so a behaviour already disabled by refreshActive() is not told twice.
void World::teardown(Node* n, bool) {
    n->destroying_ = true;
    for (size_t i = 0; i < n->children_.size(); ++i) teardown(n->children_[i].get(), false);
    for (size_t i = 0; i < n->behaviours_.size(); ++i) {
        Behaviour* b = n->behaviours_[i].get();
        if (b->enabledCalled_) {
            b->enabledCalled_ = false;
            b->onDisable();
        }
        b->destroyed();
        routines_.ownerDestroyed(b);
        unregisterBehaviour(b);
    }
    if (n->slot_ < slots_.size() && slots_[n->slot_].node == n) {
        slots_[n->slot_].node = nullptr;
        // Raising the generation cuts off old handles: after slot 5 goes from generation 2 to 3, a
        // handle holding (5, 2) finds nothing, even once the slot has a new node.
        ++slots_[n->slot_].gen;
        freeSlots_.push_back(n->slot_);
    }
}

void World::registerNode(Node* n) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[slot].node = n;
    n->slot_ = slot;
    n->gen_ = slots_[slot].gen;
}

Node* World::resolve(uint32_t slot, uint32_t gen) const {
    if (slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[slot];
    return s.gen == gen ? s.node : nullptr;
}

void World::registerBehaviour(Behaviour* b) {
    if (b->worldIndex_ >= 0) return;
    b->worldIndex_ = static_cast<int32_t>(behaviours_.size());
    behaviours_.push_back(b);
    // live_ and behaviours_ must stay the same length and order, since worldIndex_ indexes both.
    live_.push_back(b->isActiveAndEnabled());
}

void World::markLive(const Behaviour* b) {
    if (b->worldIndex_ >= 0) live_[static_cast<size_t>(b->worldIndex_)] = b->isActiveAndEnabled();
}

void World::unregisterBehaviour(Behaviour* b) {
    if (b->worldIndex_ < 0) return;
    behaviours_[static_cast<size_t>(b->worldIndex_)] = nullptr;
    live_[static_cast<size_t>(b->worldIndex_)] = 0;
    b->worldIndex_ = -1;
    behavioursDirty_ = true;
}

void World::compactBehaviours() {
    if (!behavioursDirty_) return;
    behavioursDirty_ = false;
    size_t w = 0;
    // Closes the holes without changing the order: from A, null, B, the last moves from index 2 to
    // 1 and its worldIndex_ follows. The live_ entries move along with them.
    for (size_t r = 0; r < behaviours_.size(); ++r) {
        if (!behaviours_[r]) continue;
        behaviours_[w] = behaviours_[r];
        live_[w] = live_[r];
        behaviours_[w]->worldIndex_ = static_cast<int32_t>(w);
        ++w;
    }
    behaviours_.resize(w);
    live_.resize(w);
}

// The copy is built detached: it has no parent and no slot of its own yet, and its fields are set
// directly. Joining the world is left to addChild() in the callers.
std::unique_ptr<Node> World::cloneTree(const Node& src) {
    auto n = std::make_unique<Node>(src.name);
    n->tag = src.tag;
    n->layer = src.layer;
    n->activeSelf_ = src.activeSelf_;
    n->localPosition_ = src.localPosition_;
    n->localScale_ = src.localScale_;
    n->localRotation_ = src.localRotation_;
    for (const auto& b : src.behaviours_) {
        auto copy = b->clone();
        copy->node_ = n.get();
        n->behaviours_.push_back(std::move(copy));
    }
    for (const auto& c : src.children_) {
        auto cc = cloneTree(*c);
        cc->parent_ = n.get();
        n->children_.push_back(std::move(cc));
    }
    return n;
}

Node* World::instantiate(const Node& original, Node* parent) {
    if (!parent) {
        Scene* s = scenes_.activeScene();
        if (!s) {
            logError("instantiate of '{}' with no parent and no active scene", original.name);
            return nullptr;
        }
        parent = s->root();
    }
    return parent->addChild(cloneTree(original));
}

Node* World::instantiate(const Node& original, Node* parent, Vec3 worldPosition) {
    auto copy = cloneTree(original);
    Node* raw = copy.get();
    if (!parent) {
        Scene* s = scenes_.activeScene();
        if (!s) return nullptr;
        parent = s->root();
    }
    // Place before attaching so that awake() already sees the final position.
    raw->parent_ = parent;
    // The parent is lent only so that the world position can be turned into a local one, then
    // cleared so that addChild() receives an unattached node.
    raw->setPosition(worldPosition);
    raw->parent_ = nullptr;
    return parent->addChild(std::move(copy));
}

Node* World::createNode(std::string name) {
    Scene* s = scenes_.activeScene();
    if (!s) return nullptr;
    return s->root()->createChild(std::move(name));
}

// Loaded scenes are searched in order, then the persistent one, and the first match wins. Scene
// roots themselves are not compared.
Node* World::findByName(std::string_view name) const {
    for (const auto& s : scenes_.scenes())
        if (s->isLoaded())
            for (const auto& c : s->root()->children())
                if (Node* n = c->findInChildren(name, false)) return n;
    if (Scene* p = scenes_.persistentScene())
        for (const auto& c : p->root()->children())
            if (Node* n = c->findInChildren(name, false)) return n;
    return nullptr;
}

void World::setApplicationPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    if (paused) input.clear();
    // Disabled behaviours are told too, as long as they have awoken. The count is fixed first, so
    // those registered by a handler are not called.
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i)
        if (Behaviour* b = behaviours_[i]; b && b->awoken_) b->onApplicationPause(paused);
    // Saved at once, since no further frame may come to do it while the application is paused.
    prefs_->flush();
}

}  // namespace nv
