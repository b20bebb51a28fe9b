#pragma once
// The restart and back-to-menu handlers both play modes share.
#include <functional>

#include "engine/core/scene_instance.hpp"

namespace nv {

class CommonScript : public SceneInstance<CommonScript> {
public:
    /// The game's level restart, bound by the game scene.
    std::function<void()> restartLevel;
    /// Puts the coin counter back in its menu place, bound by the game scene.
    std::function<void()> setForOutGame;

    /// Closes the pause screen and plays the level (or a new endless run) again.
    void restartGame();
    /// Closes the pause screen, goes to the menu and lets time run again.
    void goMainMenu();
};

}  // namespace nv
