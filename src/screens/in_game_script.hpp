#pragma once
// The game scene's button handlers and mode elements.
#include <vector>

#include "engine/core/node_ref.hpp"
#include "engine/core/scene_instance.hpp"

namespace nv {

class Button;

class InGameScript : public SceneInstance<InGameScript> {
public:
    std::vector<NodeRef> unlimitedElements;
    std::vector<NodeRef> levelElements;
    NodeRef speedUpGO;
    NodeRef rewindGO;
    /// Pressed when the app loses the foreground, if a finger could press it then.
    Handle<Button> pauseButton;

    /// Losing the foreground pauses the game with its pause screen, as a press of the pause button does.
    void onApplicationPause(bool paused) override;

    /// Shows the level elements, hides the endless ones.
    void startLevelFunc();
    /// Shows the endless elements, hides the level ones.
    void startUnlimitedFunc();
    /// Pauses and opens the pause screen.
    void pauseButtonFunc();
    /// Pauses and opens the help guide.
    void guideButtonFunc();
    /// Back to the menu.
    void goMainMenuFunc();
    /// Flashes the speed-up badge.
    void speedUpInGame();
    /// Flashes the take-back badge.
    void rewingInGame();
    /// The coin counter: opens the shop with the game paused, unless another screen is up.
    void rubyButtonFunc();
    /// The shop was closed: time runs again if the counter stopped it.
    void shopClosed();

private:
    bool pausedForShop_ = false;
};

}  // namespace nv
