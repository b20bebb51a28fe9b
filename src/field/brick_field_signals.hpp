#pragma once
// What the brick field and its bricks tell the level above them, and the one
// question they ask. The game's controller listens; the field knows nothing of
// it.
#include "engine/core/signal.hpp"
#include "field/level_status.hpp"

namespace nv {

class Node;

struct BrickFieldSignals {
    /// A brick of the field reached exactly 0: the listener scores it and takes it off the field.
    Signal<Node*> brickBroken;
    /// An exploding brick switched one of its explosion lines on; the listener animates it.
    Signal<Node*> explosionLineFired;
    /// Distant rows rush in: the field slides three steps at once (level mode).
    Signal<> fastSlideStarted;
    /// The lowest brick was past the loss line as the field began to slide down.
    Signal<> bottomReached;
    /// The level's answers, filled in by the listeners.
    Signal<LevelStatus&> statusAsked;
};

}  // namespace nv
