/*
 * Makes tweens, keeps them in one list and steps them with the frame. Value, punch and jump tweens
 * are checked, built in pooled memory and passed to adopt(), which ties them to their owner and
 * lists them; sequences are listed directly. update() advances the top-level entries by index, so
 * callbacks may add to active_ during the loop. A killed or finished tween stays listed until
 * compact() takes it out at the end of an update, so queries must look at its state.
 */
#include "engine/core/tween_manager.hpp"

#include <cmath>
#include <utility>

#include "engine/core/block_pool.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/tween.hpp"
#include "engine/core/tween_jump.hpp"
#include "engine/core/tween_property.hpp"
#include "engine/core/tween_punch.hpp"
#include "engine/core/tween_sequence.hpp"

namespace nv {

namespace {

// A volley lands a thousand balls, each with a tween or two: the lists start large enough for that.
constexpr size_t kExpectedTweens = 2048;

// NaN, infinity and negative lengths become 0, and a tween of length 0 is then settled at once by
// its maker.
float validDuration(float seconds, const char* what) {
    if (std::isfinite(seconds) && seconds >= 0) return seconds;
    logWarning("tween {}: duration {} is not a length of time; using 0", what, seconds);
    return 0;
}

// Compares the handle with a default one and does not ask whether its node still lives; adopt()
// finds a dead owner through ownerLost().
bool isEmpty(const NodeRef& ref) { return ref == NodeRef{}; }

// A tween and its shared count in one block of the engine's pool: tweens come and go many times a frame.
template <class T, class... Args>
std::shared_ptr<T> pooled(Args&&... args) {
    // Because object and count share the block, a weak_ptr that outlives the tween keeps the block
    // from returning to the pool.
    return std::allocate_shared<T>(PoolAllocator<T>(), std::forward<Args>(args)...);
}

bool hasNode(const NodeRef& node, const char* what) {
    if (!isEmpty(node)) return true;
    logWarning("tween {}: no node in the world was given; nothing is tweened", what);
    return false;
}

}  // namespace

// One compact() can move the whole list into the graveyard, so both get the same room.
TweenManager::TweenManager() {
    active_.reserve(kExpectedTweens);
    graveyard_.reserve(kExpectedTweens);
}
TweenManager::~TweenManager() = default;

void TweenManager::update(float dt, float unscaledDt) {
    // A nested update would end in compact() and shift the entries under the loop that is still
    // running.
    if (updating_) {
        logError("tween update called from inside a tween callback; ignored");
        return;
    }
    updating_ = true;
    // Tweens made by callbacks during this loop land past `n` and wait for the next frame.
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        // A callback may add tweens and make active_ reallocate, so the loop holds the tween's own
        // address and no reference into the list.
        Tween* t = active_[i].get();
        // A nested tween is stepped by its sequence. A paused one is skipped before the owner
        // check, but compact() still drops it when its owner is gone.
        if (t->killed() || t->finished() || t->parent() || t->paused) continue;
        if (t->ownerLost()) {
            t->kill(false);
            continue;
        }
        t->advance(t->realtime ? unscaledDt : dt);
    }
    updating_ = false;
    compact();
}

// Closes the gaps in place and keeps the order: from A, dead, C, D, the tween C moves to slot 1, D
// to slot 2, and w ends at 3.
void TweenManager::compact() {
    size_t w = 0;
    for (size_t r = 0; r < active_.size(); ++r) {
        Tween* t = active_[r].get();
        if (t->killed() || t->finished() || t->parent() || t->ownerLost())
            graveyard_.push_back(std::move(active_[r]));
        else if (w != r)
            active_[w++] = std::move(active_[r]);
        else
            ++w;
    }
    // The slots from w on hold only moved-from, empty pointers, so no tween is destroyed by this
    // resize.
    active_.resize(w);
    // Destroying a tween destroys its callbacks, and their captures may make new tweens: the list is whole by now.
    graveyard_.clear();
}

// An empty owner leaves the tween unbound. With an owner already destroyed the tween is not
// listed, and it goes away with the caller's pointer.
TweenRef TweenManager::adopt(const std::shared_ptr<Tween>& t, NodeRef owner) {
    t->owner = owner;
    t->bound = !isEmpty(owner);
    if (t->ownerLost()) return {};
    active_.push_back(t);
    return TweenRef(t);
}

// Builds and lists a tween around any getter and setter; nodeTween() ends here too. Without both
// functions it returns an empty handle.
template <class T>
TweenRef TweenManager::valueTween(NodeRef owner, const char* what, SmallFunction<T()> get, SmallFunction<void(T)> set,
                                  T to, float duration) {
    if (!get || !set) {
        logWarning("tween {}: a getter and a setter are needed; nothing is tweened", what);
        return {};
    }
    duration = validDuration(duration, what);
    auto t = pooled<TweenProperty<T>>(std::move(get), std::move(set), to, duration);
    TweenRef ref = adopt(t, owner);
    // Settling must follow adopt(), which sets the owner that settle() checks. It writes the end
    // value now and leaves onComplete to the next step.
    if (ref.isActive() && duration == 0) t->settle();
    return ref;
}

// Wraps two plain functions on a Node into the getter and setter of a value tween. Callers name T
// themselves, since it cannot be deduced from a lambda.
template <class T>
TweenRef TweenManager::nodeTween(NodeRef node, const char* what, T (*get)(const Node&), void (*set)(Node&, T), T to,
                                 float duration) {
    if (!hasNode(node, what)) return {};
    // Only called while the node lives: the manager checks the owner before every step.
    SmallFunction<T()> getter = [node, get]() -> T {
        // The closure holds a handle, so the node is looked up again at each call.
        const Node* n = node.get();
        return n ? get(*n) : T{};
    };
    SmallFunction<void(T)> setter = [node, set](T v) {
        if (Node* n = node.get()) set(*n, v);
    };
    return valueTween<T>(node, what, std::move(getter), std::move(setter), to, duration);
}

void TweenManager::reserve(size_t floats, size_t vectors, size_t colors) {
    // Made all at once and dropped: their blocks go back to the pool's free lists for the tweens to come
    // (kinds of one block size share them).
    std::vector<std::shared_ptr<Tween>> made;
    made.reserve(floats + vectors + colors);
    // These never go through adopt(), so they are not stepped. They stay alive together in the
    // vector; freed one by one, a single block could serve the whole loop.
    for (size_t i = 0; i < floats; ++i)
        made.push_back(pooled<TweenProperty<float>>([] { return 0.0f; }, [](float) {}, 0.0f, 0.0f));
    for (size_t i = 0; i < vectors; ++i)
        made.push_back(pooled<TweenProperty<Vec3>>([] { return Vec3{}; }, [](Vec3) {}, Vec3{}, 0.0f));
    for (size_t i = 0; i < colors; ++i)
        made.push_back(pooled<TweenProperty<Color>>([] { return Color{}; }, [](Color) {}, Color{}, 0.0f));
    // With 100 tweens listed and 300 asked for, this wants room for 400, which the constructor's
    // 2048 already cover.
    active_.reserve(active_.size() + made.size());
}

TweenRef TweenManager::move(NodeRef node, Vec3 to, float duration) {
    return nodeTween<Vec3>(
        node, "move", [](const Node& n) { return n.position(); }, [](Node& n, Vec3 v) { n.setPosition(v); }, to,
        duration);
}

TweenRef TweenManager::moveX(NodeRef node, float to, float duration) {
    return nodeTween<float>(
        node, "moveX", [](const Node& n) { return n.position().x; },
        [](Node& n, float v) {
            // The position is read afresh at each write, so y and z keep what another tween wrote
            // since the last step.
            Vec3 p = n.position();
            p.x = v;
            n.setPosition(p);
        },
        to, duration);
}

TweenRef TweenManager::moveY(NodeRef node, float to, float duration) {
    return nodeTween<float>(
        node, "moveY", [](const Node& n) { return n.position().y; },
        [](Node& n, float v) {
            // As in moveX(), x and z go back just as they were read.
            Vec3 p = n.position();
            p.y = v;
            n.setPosition(p);
        },
        to, duration);
}

TweenRef TweenManager::localMove(NodeRef node, Vec3 to, float duration) {
    return nodeTween<Vec3>(
        node, "localMove", [](const Node& n) { return n.localPosition(); },
        [](Node& n, Vec3 v) { n.setLocalPosition(v); }, to, duration);
}

TweenRef TweenManager::localMoveX(NodeRef node, float to, float duration) {
    return nodeTween<float>(
        node, "localMoveX", [](const Node& n) { return n.localPosition().x; },
        [](Node& n, float v) {
            // Start, target and writes are all in local space, so the node's parent may move
            // meanwhile without disturbing the tween.
            Vec3 p = n.localPosition();
            p.x = v;
            n.setLocalPosition(p);
        },
        to, duration);
}

TweenRef TweenManager::localMoveY(NodeRef node, float to, float duration) {
    return nodeTween<float>(
        node, "localMoveY", [](const Node& n) { return n.localPosition().y; },
        [](Node& n, float v) {
            Vec3 p = n.localPosition();
            p.y = v;
            n.setLocalPosition(p);
        },
        to, duration);
}

TweenRef TweenManager::scale(NodeRef node, Vec3 to, float duration) {
    return nodeTween<Vec3>(
        node, "scale", [](const Node& n) { return n.localScale(); }, [](Node& n, Vec3 v) { n.setLocalScale(v); }, to,
        duration);
}

// Each axis runs from its own start, so the axes agree only at the end: halfway in value from (1,
// 2, 1) to 3 the scale is (2, 2.5, 2).
TweenRef TweenManager::scaleUniform(NodeRef node, float to, float duration) {
    return scale(node, {to, to, to}, duration);
}

// If the node reads 350 degrees, a target of 10 turns it back through 180.
TweenRef TweenManager::rotate(NodeRef node, float degrees, float duration) {
    return nodeTween<float>(
        node, "rotate", [](const Node& n) { return n.rotation(); }, [](Node& n, float v) { n.setRotation(v); }, degrees,
        duration);
}

TweenRef TweenManager::localRotate(NodeRef node, float degrees, float duration) {
    return nodeTween<float>(
        node, "localRotate", [](const Node& n) { return n.localRotation(); },
        [](Node& n, float v) { n.setLocalRotation(v); }, degrees, duration);
}

TweenRef TweenManager::punchScale(NodeRef node, Vec3 punch, float duration, int vibrato, float elasticity) {
    if (!hasNode(node, "punchScale")) return {};
    // Checked before construction, because the punch works out its number of half swings from the
    // duration.
    duration = validDuration(duration, "punchScale");
    auto t = pooled<TweenPunch>(TweenPunch::Target::Scale, punch, duration, vibrato, elasticity);
    TweenRef ref = adopt(t, node);
    if (ref.isActive() && duration == 0) t->settle();
    return ref;
}

TweenRef TweenManager::punchPosition(NodeRef node, Vec3 punch, float duration, int vibrato, float elasticity) {
    if (!hasNode(node, "punchPosition")) return {};
    duration = validDuration(duration, "punchPosition");
    auto t = pooled<TweenPunch>(TweenPunch::Target::LocalPosition, punch, duration, vibrato, elasticity);
    TweenRef ref = adopt(t, node);
    // capture() reads the node through owner, so this too has to come after adopt().
    if (ref.isActive() && duration == 0) t->settle();
    return ref;
}

TweenRef TweenManager::jump(NodeRef node, Vec3 endPos, float jumpPower, int numJumps, float duration) {
    if (!hasNode(node, "jump")) return {};
    duration = validDuration(duration, "jump");
    // This only warns; the TweenJump constructor raises the count to 1.
    if (numJumps < 1) logWarning("tween jump: {} jumps asked for; making 1", numJumps);
    auto t = pooled<TweenJump>(endPos, jumpPower, numJumps, duration);
    TweenRef ref = adopt(t, node);
    if (ref.isActive() && duration == 0) t->settle();
    return ref;
}

TweenRef TweenManager::tweenFloat(NodeRef owner, SmallFunction<float()> get, SmallFunction<void(float)> set, float to,
                                  float duration) {
    return valueTween<float>(owner, "tweenFloat", std::move(get), std::move(set), to, duration);
}

TweenRef TweenManager::tweenVec3(NodeRef owner, SmallFunction<Vec3()> get, SmallFunction<void(Vec3)> set, Vec3 to,
                                 float duration) {
    return valueTween<Vec3>(owner, "tweenVec3", std::move(get), std::move(set), to, duration);
}

TweenRef TweenManager::tweenColor(NodeRef owner, SmallFunction<Color()> get, SmallFunction<void(Color)> set, Color to,
                                  float duration) {
    return valueTween<Color>(owner, "tweenColor", std::move(get), std::move(set), to, duration);
}

SequenceRef TweenManager::sequence(NodeRef owner) {
    auto s = pooled<TweenSequence>();
    // The same steps as adopt(), written out because a SequenceRef is returned.
    s->owner = owner;
    s->bound = !isEmpty(owner);
    if (s->ownerLost()) return {};
    active_.push_back(s);
    return SequenceRef(std::weak_ptr<Tween>(s));
}

void TweenManager::killAll(NodeRef owner, bool complete) {
    // Completing may run callbacks that make tweens for the same owner; those are left alone.
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        Tween* t = active_[i].get();
        // Nested tweens are passed over because a kill on one goes to its root and would end the
        // whole sequence. Unbound tweens never match, so an empty owner kills nothing.
        if (!t->parent() && t->bound && t->owner == owner) t->kill(complete);
    }
}

void TweenManager::clear() {
    // A kill without completion only sets a flag and runs no callback, so the list cannot change
    // under this loop.
    for (const auto& t : active_)
        if (!t->parent()) t->kill(false);
}

bool TweenManager::isTweening(NodeRef owner) const {
    // Entries already killed or finished may still be listed, hence the state checks. A paused
    // tween counts as running.
    for (const auto& t : active_)
        if (!t->parent() && t->bound && t->owner == owner && t->active() && !t->ownerLost()) return true;
    return false;
}

// Counts by walking the list, as its size would include nested and ended entries.
size_t TweenManager::activeCount() const {
    size_t count = 0;
    for (const auto& t : active_)
        if (!t->parent() && t->active() && !t->ownerLost()) ++count;
    return count;
}

}  // namespace nv
