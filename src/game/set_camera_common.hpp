#pragma once
// Moves the coin counter between its menu place and its place in play.
#include "engine/core/math_types.hpp"
#include "engine/core/node_ref.hpp"
#include "engine/core/scene_instance.hpp"

namespace nv {

class setCameraCommon : public SceneInstance<setCameraCommon> {
public:
    NodeRef ruby;
    Vec2 rubysFirstPosition;

    setCameraCommon() = default;
    setCameraCommon(const setCameraCommon&) = default;

    void start() override;
    /// Puts the counter 80 design pixels from the right edge and 75 above the top line.
    void setForInGame();
    /// Puts the counter at the top right corner, above the overlay screens, whose grants fly into it.
    void setAboveScreens();
    /// Puts the counter back where it was on its first frame.
    void setForOutGame();
};

}  // namespace nv
