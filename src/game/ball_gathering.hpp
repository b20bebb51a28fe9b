#pragma once
// Pulls balls in: those that landed slide to the landing point, recalled ones
// fly to the launcher; all are stopped first and hidden at the end.
#include <vector>

#include "engine/core/math_types.hpp"
#include "engine/core/node_ref.hpp"
#include "engine/core/routine.hpp"

namespace nv {

class GameController;
class ballScript;

class BallGathering {
public:
    /// The routine behind `GameController::toplariCekStart`; it runs on the controller. `collusion`: the balls
    /// touched the floor (they keep their x and drop to the landing height at once); else they lose their halo.
    static Routine toplariCek(GameController& game, std::vector<Handle<ballScript>> balls, Vec2 ballshitposition,
                              bool collusion, Vec2 mainPosition);
    /// toplariCek for one ball the floor collected, gathering at `landing`.
    static Routine gatherLanded(GameController& game, ballScript* ball, Vec2 landing);
};

}  // namespace nv
