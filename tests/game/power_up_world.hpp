#pragma once
// The real game scene set up for the power-ups: a level written by the test,
// coins and stock in the store, aiming open; and a launch that leaves the
// volley in flight.
#include <string>
#include <vector>

#include "engine/core/prefs.hpp"
#include "engine/gfx/button.hpp"
#include "field/box_script.hpp"
#include "field/boxes_script.hpp"
#include "field/power_up_button.hpp"
#include "field/power_up_script.hpp"
#include "field/shoot_sc.hpp"
#include "game/game_controller.hpp"
#include "game/power_up_actions.hpp"
#include "level_file_world.hpp"
#include "services/pref_keys.hpp"
#include "volley.hpp"

namespace nv::test {

inline GameController& game() { return *GameController::instance; }
inline boxesScript& field() { return *boxesScript::instance; }
inline powerUpScript& bar() { return *powerUpScript::instance; }
inline PowerUpButton& buttonOf(const NodeRef& n) { return *n->getComponent<PowerUpButton>(); }
inline PowerUpButton& takeBackButton() { return *game().geriAlButton->node()->getComponent<PowerUpButton>(); }

/// `count` bricks of `health`, filling the bottom rows left to right.
inline std::vector<SeedTile> bricks(int count, int health = 1) {
    std::vector<SeedTile> t;
    for (int i = 0; i < count; ++i) t.push_back({i / 9, i % 9, 1, health});
    return t;
}

struct PowerUpWorld : LevelFileWorld {
    /// Plays a level of `tiles` and `balls` with `coins` in the store, and waits until the player may aim.
    void playWith(const std::vector<SeedTile>& tiles, int balls, int coins) {
        game->prefs().setInt(key::coin, coins);
        play({seedOf(tiles, balls)});
        waitUntilAimable(*game.world);
    }
    Prefs& store() const { return game->prefs(); }
    int coins() const { return store().getInt(key::coin); }
};

/// Releases a volley along `direction` and steps until its first ball is on its way; false if none left.
inline bool launch(World& w, Vec2 direction = {0, 1}) {
    if (!waitUntilAimable(w)) return false;
    ShootSc* s = ShootSc::instance;
    const Vec3 from = s->node()->position();
    const Vec2 d = direction.normalized();
    const Vec2 at = w.mainCamera->worldToScreenPoint({from.x + d.x * 20, from.y + d.y * 20, 0}).xy();
    for (const TouchPhase phase : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}) {
        w.input.pushTouch(0, at, phase);
        w.step();
    }
    w.step();
    return game().levelState() == LevelState::VolleyInFlight;
}

/// Steps until the launcher may shoot again (the volley settled) and the rows have slid.
inline bool settle(World& w, int maxFrames = 60 * 60) {
    for (int i = 0; i < maxFrames; ++i) {
        w.step();
        if (ShootSc::instance->canShoot && game().levelState() == LevelState::Aiming) {
            w.step(40);
            return true;
        }
    }
    return false;
}

}  // namespace nv::test
