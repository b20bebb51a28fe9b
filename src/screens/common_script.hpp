#pragma once
// The restart and back-to-menu handlers both play modes share.
#include <functional>

#include "engine/core/behaviour.hpp"

namespace nv {

class CommonScript : public BehaviourOf<CommonScript> {
public:
    static CommonScript* instance;

    /// The game's level restart, bound by the game scene.
    std::function<void()> restartLevel;
    /// Puts the coin counter back in its menu place, bound by the game scene.
    std::function<void()> setForOutGame;

    void awake() override;
    void onDestroy() override;

    /// Closes the pause screen and plays the level (or a new endless run) again.
    void restartGame();
    /// Closes the pause screen, goes to the menu and lets time run again.
    void goMainMenu();
};

}  // namespace nv
