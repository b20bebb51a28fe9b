#pragma once
// What the launcher tells the level above it during a volley, and the one
// question it asks. The game's controller listens; the launcher knows nothing
// of it.
#include <span>

#include "engine/core/math_types.hpp"
#include "engine/core/signal.hpp"
#include "field/level_status.hpp"

namespace nv {

class ballScript;

struct LauncherSignals {
    /// A volley leaves: its first ball goes now.
    Signal<> volleyLaunched;
    /// The floor collected `ball`; the volley's balls gather at `landing` (x of the first, the launcher's y).
    Signal<ballScript*, Vec2> ballLanded;
    /// A recall pulls `balls` back to `landing` (zero when none has landed) at the height of `launchPoint`.
    Signal<std::span<ballScript* const>, Vec2, Vec2> ballsRecalled;
    /// Every ball is back; the round is settled 0.5 s of real time later.
    Signal<> volleyHome;
    /// The launcher may launch again: settle the round that just ended.
    Signal<> volleyOver;
    /// A long volley was sped up: step 1 to 1.66 times, step 2 to 3.5 times.
    Signal<int> speedUpStepped;
    /// The panel the launcher asks for: true the power-up bar, false the in-flight panel.
    Signal<bool> panelAsked;
    /// Whether the recall and take-back buttons should take presses now.
    Signal<bool> volleyButtonsAsked;
    /// The level's answers, filled in by the listeners.
    Signal<LevelStatus&> statusAsked;
};

}  // namespace nv
