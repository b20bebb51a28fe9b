#pragma once
// The game scene's button handlers and mode elements.
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/node_ref.hpp"

namespace nv {

class InGameScript : public BehaviourOf<InGameScript> {
public:
    static InGameScript* instance;
    std::vector<NodeRef> unlimitedElements;
    std::vector<NodeRef> levelElements;
    NodeRef speedUpGO;
    NodeRef rewindGO;

    void awake() override;
    void onDestroy() override;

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
