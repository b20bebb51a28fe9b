#pragma once
// What a broken brick looks like: the break particles and score pop-ups,
// pooled nine of each and reused in turn so a break creates nothing; the
// one-off fading particle of a brick broken for good; the explosion lines'
// animation. The pools are the game controller's scene fields; like the view,
// it keeps no state of its own.
#include <cstddef>

#include "engine/core/math_types.hpp"
#include "engine/core/node_ref.hpp"
#include "engine/core/routine.hpp"

namespace nv {

class GameController;
class Node;

class BreakEffects {
public:
    static constexpr float kParticleScale = 3.9f;

    explicit BreakEffects(GameController& game) : game_(game) {}

    /// Creates the pools: nine particles and nine pop-ups, switched off under the effects' parent.
    void buildPools() const;
    /// Plays the next pooled particle at `at`; the one before goes back to the idle end of the pool.
    void playPooled(Vec3 at) const;
    /// Shows the next pooled pop-up at `at` with `points`, restarting its own animation.
    void popUp(Vec3 at, int points) const;
    /// A particle of its own that fades out and is destroyed after 3 s.
    void playOneOff(Vec3 at) const;
    /// Readies `count` one-off effects, so that bricks a power-up replaces break without building any.
    void readyOneOffs(size_t count) const;
    /// At a loss: the visible bricks (the brick list up to the first hidden one) are hidden, and copies
    /// of them break for good in their place; no points.
    void breakUpVisibleBricks() const;

    /// Scales one explosion line up with its colliders live for 0.15 s, then fades it away.
    static Routine explosiveAnimation(GameController& game, NodeRef line);

private:
    Node* effectsParent() const;
    void play(Node* effect, Vec3 at, bool fading) const;

    GameController& game_;
};

}  // namespace nv
