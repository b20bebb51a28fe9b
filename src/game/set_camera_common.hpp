#pragma once
// Moves the coin counter between its menu place and its place in play.
#include "engine/core/behaviour.hpp"
#include "engine/core/math_types.hpp"
#include "engine/core/node_ref.hpp"

namespace nv {

class setCameraCommon : public BehaviourOf<setCameraCommon> {
public:
    static setCameraCommon* instance;
    NodeRef ruby;
    Vec2 rubysFirstPosition;

    setCameraCommon() = default;
    setCameraCommon(const setCameraCommon&) = default;

    void awake() override;
    void start() override;
    void onDestroy() override;
    /// Puts the counter 80 design pixels from the right edge and 75 above the top line.
    void setForInGame();
    /// Puts the counter back where it was on its first frame.
    void setForOutGame();
};

}  // namespace nv
