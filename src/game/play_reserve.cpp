#include "game/play_reserve.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/block_pool.hpp"
#include "engine/core/node.hpp"
#include "engine/core/physics_system.hpp"
#include "engine/core/physics_world.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/tween_manager.hpp"
#include "engine/core/world.hpp"
#include "field/boxes_script.hpp"
#include "field/plus_script.hpp"
#include "field/shoot_sc.hpp"
#include "game/ball_gathering.hpp"
#include "game/game_controller.hpp"

namespace nv {

namespace {
// Keys a level's play may write for the first time (counters, flags): far more than it has.
constexpr size_t kKeysNewInPlay = 16;
}  // namespace

void PlayReserve::forField() const {
    boxesScript* field = boxesScript::instance;
    if (!field) return;
    int pickupBalls = 0;
    for (const NodeRef& r : field->others)
        if (const Node* tile = r.get()) pickupBalls += plusScript::ballsOf(*tile);
    int balls = 0;
    if (ShootSc* shoot = ShootSc::instance) {
        balls = std::max(shoot->ballcount, shoot->ballshootCount) + pickupBalls;
        shoot->keepSpareBalls(balls);
        shoot->prepareCountdownBall();
    }
    field->prepareSlides();
    // Every ball in flight at once beside everything already in the field.
    if (PhysicsSystem* physics = PhysicsSystem::of(game_.world())) {
        PhysicsWorld& solver = physics->solver();
        solver.reserve(std::max(solver.bodyCount(), solver.colliderCount()) + static_cast<size_t>(balls));
    }
    // The pool's headroom first, from what play has used so far; the exact needs below come on top.
    BlockPool::keepHeadroom();
    // A landing ball slides along the floor (moveX) and home (move, and the launcher's moveX at the last):
    // every ball landing at once at most.
    const auto n = static_cast<size_t>(balls);
    game_.tweens().reserve(2 * n, n, 0);
    game_.prefs().keepRoomForKeys(kKeysNewInPlay);
    field->destroyedBoxes.reserve(field->boxes.size());
    game_.lightList.reserve(field->others.size());
    game_.settlingTiles.reserve(field->others.size());
    game_.openParticles.reserve(game_.openParticles.size() + game_.closeParticles.size());
    {
        // Made and dropped unstarted: the frames of the routine each landing ball runs wait on the pool.
        std::vector<Routine> landings;
        landings.reserve(static_cast<size_t>(balls));
        for (int i = 0; i < balls; ++i) landings.push_back(BallGathering::gatherLanded(game_, nullptr, {}));
    }
}

}  // namespace nv
