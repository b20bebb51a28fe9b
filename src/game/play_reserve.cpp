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
#include "field/box_script.hpp"
#include "field/boxes_script.hpp"
#include "field/plus_script.hpp"
#include "field/power_up_button.hpp"
#include "field/power_up_script.hpp"
#include "field/shoot_sc.hpp"
#include "game/ball_gathering.hpp"
#include "game/break_effects.hpp"
#include "game/game_controller.hpp"
#include "game/power_up_actions.hpp"
#include "game/row_generator.hpp"

namespace nv {

namespace {
// Keys a level's play may write for the first time (counters, flags): far more than it has.
constexpr size_t kKeysNewInPlay = 16;
constexpr int kMostPickupBalls = 2;  // an endless row holds one pickup, of one or two balls
// Uses of each power-up that puts tiles in (the clearing line, the exploding bricks) readied for a level;
// the lock between two uses keeps more from being needed soon, and past them play builds and says so.
constexpr size_t kPowerUpUsesReadied = 3;
// A cell may come to hold beside its tile an exploding brick put in its place, that brick's two lines, the
// swap's fire and a clearing line.
constexpr size_t kCellNewcomers = 5;
// The fast slide adds twice the volley's balls to the next one.
constexpr int kFastSlideFactor = 3;

// Balls a volley can be given while the player aims: the more-balls power-up and the ad's balls.
int grantableBalls() {
    int plus = 0;
    if (const powerUpScript* bar = powerUpScript::instance)
        if (const PowerUpButton* b = bar->button(bar->moreBalls)) plus = b->plus;
    return plus + GameController::kAdBalls;
}

// The level's rows slide fast (tripling the next volley) while their lowest brick stands that high; bricks
// only come down, so one standing there now is the only way it can happen. Once tripled, a second fast slide
// goes past what is readied: its balls are built in play, logged once.
bool fastSlideCanCome(const boxesScript& field, bool endless) {
    if (endless) return false;
    return std::any_of(field.boxes.begin(), field.boxes.end(), [](const NodeRef& r) {
        const Node* b = r.get();
        return b && b->position().y >= boxesScript::kFastSlideWorldHeight;
    });
}

}  // namespace

int PlayReserve::mostBalls(int rowsAhead) const {
    const boxesScript* field = boxesScript::instance;
    const ShootSc* shoot = ShootSc::instance;
    if (!field || !shoot) return 0;
    int pickupBalls = kMostPickupBalls * rowsAhead;
    for (const NodeRef& r : field->others)
        if (const Node* tile = r.get()) pickupBalls += plusScript::ballsOf(*tile);
    // The hidden balls this keeps cost a frame nothing: the world's walk passes over inactive behaviours.
    const int grants = grantableBalls();
    const int volley = std::max(shoot->ballcount, shoot->ballshootCount) + pickupBalls + grants;
    return fastSlideCanCome(*field, game_.unlimitedMode) ? kFastSlideFactor * volley + grants : volley;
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
    readyPowerUpCopies();
}

void PlayReserve::readyPowerUpCopies() const {
    boxesScript* field = boxesScript::instance;
    const Node* brickTpl = game_.patlayankutu.get();
    const auto* brick = brickTpl ? brickTpl->getComponent<boxScript>() : nullptr;
    const Node* lineTpl = brick ? brick->explosiveTemplate.get() : nullptr;
    Node* holder = game_.readiedHolder();
    if (!field || !lineTpl || !holder) return;
    World& world = game_.world();
    GameController::PowerUpCopies& copies = game_.powerUpCopies();
    constexpr size_t bricks = kPowerUpUsesReadied * PowerUpActions::kBricksToConvert;
    copies.clearLines.ready(world, *lineTpl, *holder, kPowerUpUsesReadied);
    copies.explodingBricks.ready(world, *brickTpl, *holder, bricks);
    copies.explodingLines.ready(world, *lineTpl, *holder, 2 * bricks);
    if (powerUpScript* bar = powerUpScript::instance) bar->readyFires(*holder, bricks);
    game_.effects().readyOneOffs(bricks);
    Node* cells = field->node();
    for (int i = 0; i < cells->childCount(); ++i)
        if (Node* cell = cells->child(i))
            cell->reserveChildren(static_cast<size_t>(cell->childCount()) + kCellNewcomers);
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
