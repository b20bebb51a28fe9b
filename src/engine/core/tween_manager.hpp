#pragma once
// Every running tween of the world: made here, stepped once per frame after
// the routines, removed when finished, killed or orphaned by their owner.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/math_types.hpp"
#include "engine/core/node_ref.hpp"
#include "engine/core/small_function.hpp"
#include "engine/core/tween_ref.hpp"
#include "engine/core/tween_sequence_ref.hpp"
#include "engine/core/tween_types.hpp"

namespace nv {

class Node;
class Tween;

// A tween reads its start value when it starts (after its delay), so tweens
// chained one after another carry on from where the last one stopped. A tween
// made with a duration of 0 applies its end value at once; its onComplete runs
// at the next update. A tween made during an update starts stepping the next
// frame. The owner of a tween is held weakly: once it is destroyed, its tweens
// end without any callback.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// Advances every tween: game-time tweens by dt, real-time ones by unscaledDt.
    void update(float dt, float unscaledDt);
    /// Readies the pool's blocks for that many more tweens of a float (moveX, fades), a Vec3 (move,
    /// scale) and a colour than are running now, so that starting them in play asks nothing of the heap.
    void reserve(size_t floats, size_t vectors, size_t colors);

    /// Moves the node's world position to `to`.
    TweenRef move(NodeRef node, Vec3 to, float duration);
    /// Moves the world x only; the other axes stay free for other tweens.
    TweenRef moveX(NodeRef node, float to, float duration);
    TweenRef moveY(NodeRef node, float to, float duration);
    /// Moves the local position to `to`.
    TweenRef localMove(NodeRef node, Vec3 to, float duration);
    TweenRef localMoveX(NodeRef node, float to, float duration);
    TweenRef localMoveY(NodeRef node, float to, float duration);
    /// Changes the local scale to `to`.
    TweenRef scale(NodeRef node, Vec3 to, float duration);
    /// Changes the local scale to `to` on every axis.
    TweenRef scaleUniform(NodeRef node, float to, float duration);
    /// Turns the world rotation to `degrees` straight through the numbers (no shortest way round, so 0 to 360 is a full
    /// turn).
    TweenRef rotate(NodeRef node, float degrees, float duration);
    /// Turns the local rotation to `degrees`, like rotate().
    TweenRef localRotate(NodeRef node, float degrees, float duration);

    /// Swings the local scale by up to `punch` around its start, `vibrato` swings a second, and ends exactly on the
    /// start.
    TweenRef punchScale(NodeRef node, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
    /// Swings the local position like punchScale().
    TweenRef punchPosition(NodeRef node, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
    /// Moves the world position to `endPos` in `numJumps` hops of height `jumpPower`, landing exactly on it.
    TweenRef jump(NodeRef node, Vec3 endPos, float jumpPower, int numJumps, float duration);

    /// Tweens any float through `get` and `set`; they are called only while `owner` lives (an empty owner never ends
    /// it).
    TweenRef tweenFloat(NodeRef owner, SmallFunction<float()> get, SmallFunction<void(float)> set, float to,
                        float duration);
    TweenRef tweenVec3(NodeRef owner, SmallFunction<Vec3()> get, SmallFunction<void(Vec3)> set, Vec3 to,
                       float duration);
    TweenRef tweenColor(NodeRef owner, SmallFunction<Color()> get, SmallFunction<void(Color)> set, Color to,
                        float duration);

    /// An empty sequence; it starts at the next update, so fill it at once. It dies with `owner` when one is given.
    SequenceRef sequence(NodeRef owner = {});

    /// Kills the top-level tweens and sequences owned by `owner`; with `complete` they first jump to their end.
    void killAll(NodeRef owner, bool complete = false);
    /// Kills every tween without completing it.
    void clear();
    /// True when `owner` has a running top-level tween or sequence.
    bool isTweening(NodeRef owner) const;
    /// Running top-level tweens and sequences (those inside sequences are not counted).
    size_t activeCount() const;

private:
    /// Takes `t` into the running list under `owner`; empty when the owner is already gone.
    TweenRef adopt(const std::shared_ptr<Tween>& t, NodeRef owner);
    template <class T>
    TweenRef nodeTween(NodeRef node, const char* what, T (*get)(const Node&), void (*set)(Node&, T), T to,
                       float duration);
    template <class T>
    TweenRef valueTween(NodeRef owner, const char* what, SmallFunction<T()> get, SmallFunction<void(T)> set, T to,
                        float duration);
    void compact();

    std::vector<std::shared_ptr<Tween>> active_;
    std::vector<std::shared_ptr<Tween>> graveyard_;  // let go of after the list is whole again
    bool updating_ = false;
};

}  // namespace nv
