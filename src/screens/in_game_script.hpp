#pragma once
// The game scene's button handlers and mode elements.
#include <vector>

#include "engine/core/node_ref.hpp"
#include "engine/core/scene_instance.hpp"

namespace nv {

class InGameScript : public SceneInstance<InGameScript> {
public:
    std::vector<NodeRef> unlimitedElements;
    std::vector<NodeRef> levelElements;
    NodeRef speedUpGO;
    NodeRef rewindGO;

    /// Shows the level elements, hides the endless ones.
    void startLevelFunc();
    /// Shows the endless elements, hides the level ones.
    void startUnlimitedFunc();
    /// Flashes the speed-up badge.
    void speedUpInGame();
    /// Flashes the take-back badge.
    void rewingInGame();

private:
    Routine badge(NodeRef go);
};

}  // namespace nv
