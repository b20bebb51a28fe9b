#include "game/play_reserve.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/block_pool.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/physics_system.hpp"
#include "engine/core/physics_world.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/tween_manager.hpp"
#include "engine/core/world.hpp"
#include "field/boxes_script.hpp"
#include "field/plus_script.hpp"
#include "field/power_up_button.hpp"
#include "field/power_up_script.hpp"
#include "field/shoot_sc.hpp"
#include "game/ball_gathering.hpp"
#include "game/game_controller.hpp"
#include "game/power_up_actions.hpp"
#include "game/row_generator.hpp"

namespace nv {

namespace {
// Keys a level's play may write for the first time (counters, flags): far more than it has.
constexpr size_t kKeysNewInPlay = 16;
constexpr int kMostPickupBalls = 2;  // an endless row holds one pickup, of one or two balls

// Balls a volley can be given while the player aims: the more-balls power-up and the ad's balls.
int grantableBalls() {
    int plus = 0;
    if (const powerUpScript* bar = powerUpScript::instance)
        if (const PowerUpButton* b = bar->button(bar->moreBalls)) plus = b->plus;
    return plus + GameController::kAdBalls;
}

}  // namespace

int PlayReserve::mostBalls(int rowsAhead) const {
    const boxesScript* field = boxesScript::instance;
    const ShootSc* shoot = ShootSc::instance;
    if (!field || !shoot) return 0;
    int pickupBalls = kMostPickupBalls * rowsAhead;
    for (const NodeRef& r : field->others)
        if (const Node* tile = r.get()) pickupBalls += plusScript::ballsOf(*tile);
    // Not the fast slide's tripled volley: readying it would keep two volleys of hidden balls, which every
    // frame of most levels pays for; the launcher builds those balls when the slide comes, and says so.
    return std::max(shoot->ballcount, shoot->ballshootCount) + pickupBalls + grantableBalls();
}

void PlayReserve::forField() const {
    // The endless rows take their tiles from the pool: it holds what the field's rows can hold at most.
    if (game_.unlimitedMode) {
        game_.tilePool().ready(game_, RowGenerator::kFieldRows);
        GameController::RowScratch& rows = game_.rowScratch();
        rows.pool.reserve(RowGenerator::kRowCells + 1);
        rows.row.reserve(RowGenerator::kRowCells);
        rows.placed.reserve(RowGenerator::kRowCells);
    }
    ready(mostBalls(game_.unlimitedMode ? kEndlessRowsAhead : 0));
}

void PlayReserve::forNewRow() const {
    const ShootSc* shoot = ShootSc::instance;
    if (!shoot) return;
    const int readied = static_cast<int>(shoot->ballList.size()) + shoot->spareBalls();
    if (mostBalls(0) <= readied) return;
    logInfo("endless mode: past the balls readied for its rows ahead at line {}; readying {} more rows",
            game_.currentLine, kEndlessRowsAhead);
    ready(mostBalls(kEndlessRowsAhead));
}

void PlayReserve::ready(int balls) const {
    boxesScript* field = boxesScript::instance;
    if (!field) return;
    if (ShootSc* shoot = ShootSc::instance) {
        shoot->keepSpareBalls(balls);
        shoot->prepareCountdownBall();
    }
    field->prepareSlides();
    // Every cell of the field may come to hold a tile (the endless rows fill them), and a conversion
    // puts its exploding bricks in beside the old ones for a moment.
    const size_t cells = static_cast<size_t>(field->node()->childCount());
    const size_t tiles = std::max(cells, field->boxes.size() + field->others.size()) + PowerUpActions::kBricksToConvert;
    // Every ball in flight at once beside every tile of the field.
    if (PhysicsSystem* physics = PhysicsSystem::of(game_.world())) {
        PhysicsWorld& solver = physics->solver();
        solver.reserve(std::max({solver.bodyCount(), solver.colliderCount(), tiles}) + static_cast<size_t>(balls));
    }
    // The pool's headroom first, from what play has used so far; the exact needs below come on top.
    BlockPool::keepHeadroom();
    // A landing ball slides along the floor (moveX) and home (move, and the launcher's moveX at the last):
    // every ball landing at once at most.
    const auto n = static_cast<size_t>(balls);
    game_.tweens().reserve(2 * n, n, 0);
    game_.prefs().keepRoomForKeys(kKeysNewInPlay);
    field->boxes.reserve(tiles);
    field->others.reserve(tiles);
    field->destroyedBoxes.reserve(tiles);
    game_.lightList.reserve(tiles);
    game_.settlingTiles.reserve(tiles);
    game_.openParticles.reserve(game_.openParticles.size() + game_.closeParticles.size());
    {
        // Made and dropped unstarted: the frames of the routine each landing ball runs wait on the pool.
        std::vector<Routine> landings;
        landings.reserve(static_cast<size_t>(balls));
        for (int i = 0; i < balls; ++i) landings.push_back(BallGathering::gatherLanded(game_, nullptr, {}));
    }
}

}  // namespace nv
