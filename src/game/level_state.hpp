#pragma once
// The state of the level in play. One value says where a level is; the design's
// flags `isgameend` and `isgamerunning` are read from it.
//
//   Starting ──0.5 s──▶ Aiming ──launch──▶ VolleyInFlight ──all balls back──▶ Settling
//      │                  ▲                      │                               │
//      ▼                  └──────0.5 s real, the round settled───────────────────┘
//   NotStarted            Won or Lost: from a broken last brick (any time in play) or
//                         the field's slide (as a round settles); they last until the next start.

namespace nv {

enum class LevelState {
    Starting,        ///< the level is being laid out; aiming opens 0.5 s after the start
    Aiming,          ///< the player may aim and launch
    VolleyInFlight,  ///< balls are flying or being recalled
    Settling,        ///< every ball is back; the round is settled 0.5 s of real time later
    Won,             ///< the last brick broke; the win screen is up
    Lost,            ///< a brick passed the loss line; the lose screen is up
    NotStarted,      ///< the level could not be read: nothing to aim at, launching stays blocked
};

/// Launching and aiming are blocked (the design's `isgameend`).
constexpr bool blocksLaunching(LevelState s) {
    return s == LevelState::Starting || s == LevelState::Won || s == LevelState::Lost || s == LevelState::NotStarted;
}

/// The level is over: won or lost (the design's `isgamerunning` is its opposite).
constexpr bool levelEnded(LevelState s) { return s == LevelState::Won || s == LevelState::Lost; }

}  // namespace nv
