#pragma once
// Puts a kept run back on a freshly reset scene: the cells where they stood,
// every tile with its health and state, the score and stars, the balls and the
// launch point, and what was armed. The bricks' take-back snapshot and colours
// are set the frame after, once they have started (their start sets both).
#include <vector>

#include "engine/core/node_ref.hpp"
#include "engine/core/routine.hpp"
#include "game/run_record.hpp"

namespace nv {

class GameController;

class RunRestore {
public:
    explicit RunRestore(GameController& game) : game_(game) {}
    /// Lays `run` out after the level's reset; false, changing nothing, when the scene lacks its field
    /// or launcher.
    bool apply(const RunRecord& run) const;

private:
    // What a brick takes once it has started.
    struct Started {
        NodeRef brick;
        int lastHealth = 0, outline = -1, glow = -1;
    };
    static Routine afterStart(std::vector<Started> bricks);
    std::vector<Started> placeTiles(const RunRecord& run) const;
    void restoreScore(const RunRecord& run) const;
    void restoreBalls(const RunRecord& run) const;

    GameController& game_;
};

}  // namespace nv
