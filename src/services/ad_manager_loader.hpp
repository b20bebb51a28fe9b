#pragma once
// Adds the ads scene, which holds the ads manager, when a scene starts without one.
#include "engine/core/behaviour.hpp"

namespace nv {

class adManagerLoader : public BehaviourOf<adManagerLoader> {
public:
    static constexpr int kAdsScene = 3;
    void start() override;
};

}  // namespace nv
