#pragma once
// The strong planner: traces each shot of a fine spread through the field's physics for many
// bounces, the way no player can, and takes one of the best. It plays the levels far better
// than a person; the level check measures it beside the player-like bot.
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/math_types.hpp"

namespace nv {

class World;
class Random;
class boxScript;
class PhysicsSystem;

class PlannerAim {
public:
    static constexpr float kMaxAimAngle = 84;  // inside the aim's clamp of 85 degrees
    static constexpr int kAimSteps = 169;      // one degree apart across the spread
    static constexpr int kMaxBounces = 14;     // enough for a path to wander among the bricks and come back
    static constexpr double kNearBest = 0.02;  // shots within this share of the best are as good; the seed picks

    /// Sized once here, so an aim in play asks nothing of the heap.
    PlannerAim();

    /// The aim to take now (a unit direction from the launch point); none when nothing can be aimed.
    std::optional<Vec2> choose(const World& world, Random& rng);

private:
    double scoreShot(PhysicsSystem& physics, Vec2 origin, Vec2 direction, float radius, int balls);

    std::vector<std::pair<boxScript*, int>> contacts_;  // the bricks one path meets, and how often
    std::vector<std::pair<Vec2, double>> shots_;        // every shot of the spread with its score
    std::vector<Vec2> good_;                            // the shots near the best
};

}  // namespace nv
