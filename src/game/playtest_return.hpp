#pragma once
// During a play-test from the level designer, the back key returns to the designer.
#include "engine/core/behaviour.hpp"

namespace nv {

class PlaytestReturn : public BehaviourOf<PlaytestReturn> {
public:
    static constexpr int kDesignerScene = 4;
    void update() override;
};

}  // namespace nv
