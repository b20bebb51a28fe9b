#pragma once
// The menu scene's button handlers.
#include <string>

#include "engine/core/node_ref.hpp"
#include "engine/core/scene_instance.hpp"

namespace nv {

class OutGameScript : public SceneInstance<OutGameScript> {
public:
    NodeRef dailyWheelButton;

    /// Opens a screen of the menu's screen stack by name.
    void openScreen(const std::string& name);
    /// The coin counter: opens the shop, unless another screen is up.
    void rubyButtonFunc();
    /// Shows or hides the daily wheel's button.
    void openDailyWhellButton(bool shown);
};

}  // namespace nv
