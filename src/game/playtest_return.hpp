#pragma once
// During a play-test from the level designer, the back key returns to the designer.
#include "engine/core/behaviour.hpp"

namespace nv {

class World;

class PlaytestReturn : public BehaviourOf<PlaytestReturn> {
public:
    static constexpr int kDesignerScene = 4;
    void update() override;
    /// Leaves the play-test for the designer, which shows the grid that was played.
    static void toDesigner(World& w);
};

}  // namespace nv
