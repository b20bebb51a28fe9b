#pragma once
// The menu scene's button handlers.
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/node_ref.hpp"

namespace nv {

class OutGameScript : public BehaviourOf<OutGameScript> {
public:
    static OutGameScript* instance;
    NodeRef dailyWheelButton;

    void awake() override;
    void onDestroy() override;

    /// Opens a screen of the menu's screen stack by name.
    void openScreen(const std::string& name);
    /// Shows or hides the daily wheel's button.
    void openDailyWhellButton(bool shown);
};

}  // namespace nv
