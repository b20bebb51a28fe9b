#pragma once
// The continue after a loss: the field moves back up the step that lost the
// level, then three explosion lines clear the bottom rows one by one; the
// player may launch again, and clearing the last bricks wins the level.
#include "engine/core/routine.hpp"

namespace nv {

class GameController;

class ContinueRows {
public:
    static constexpr int kRows = 3;
    static constexpr float kRevealBelow = 0.7f;

    /// The routine behind `GameController::alttanUcSil` after the move up; it runs on the controller.
    static Routine ucSatirSil(GameController& game);
    /// One explosion line through the lowest brick's row, as the clear-row power-up makes it.
    static void blastLowestRow(GameController& game);
};

}  // namespace nv
