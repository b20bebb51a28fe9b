#pragma once
// The screen stack of a scene: opens its overlay screens by name with the
// pop-in over the shared dimming background, closes them, answers the back
// key by closing the screen opened last, and plays the short badge flashes.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/node_ref.hpp"
#include "engine/core/scene_instance.hpp"

namespace nv {

class Button;

class UIElements : public SceneInstance<UIElements> {
public:
    static constexpr float kPopInSeconds = 0.3f;

    NodeRef RubyButton;  ///< the coin counter's button
    NodeRef RubyMarket;
    NodeRef BallMarket;
    NodeRef OptionsMenu;
    NodeRef PauseMenu;
    NodeRef BlackBackground;
    NodeRef Guide;
    NodeRef buyCoinMenu;
    NodeRef GiftScreen;
    NodeRef CarkScreen;
    /// The button the back key presses for a screen: its close button (the pause screen's resume).
    std::vector<std::pair<NodeRef, Handle<Button>>> backButtons;
    /// Pressed by the back key when no screen is open, if a finger could press it (the game's pause button).
    Handle<Button> backWhenNothingOpen;
    /// Told whether any screen is open, each time one opens or closes (the game lifts its coin counter above
    /// them); bound by the scene.
    std::function<void(bool)> screensShown;

    UIElements() = default;
    UIElements(const UIElements&) = default;

    void update() override;

    /// Opens the screen of that exact name ("Options", "PauseMenu", "Guide", "RubyMarket", "MoreBalls",
    /// "CarkScreen", "GiftScreen") or shows the background ("BlackBackground"); any other name does nothing.
    void openScreen(const std::string& name);
    /// The pop-in: from scale 0 to 1 in real time, so it plays while the game is paused.
    void setActiveElements(Node* element);
    /// Shows a screen at full size at once.
    void setActiveDirect(Node* element);
    /// Shows a background object.
    void arkaPlanActive(Node* arkaplan);
    /// Hides the screen and the shared background (even when another screen is still open).
    void DeActiveElements(Node* element);
    /// Before a restart: the coin counter back, the pause screen closed.
    void restartLevelFuncs();
    /// Before going to the menu: the same as restartLevelFuncs.
    void goMenuFuncs();
    void OpenGetCoinScreen();
    /// Flashes a badge whose children each carry one picture.
    void SpeedUpAnimation(NodeRef badge);

    /// The screen the back key closes: the one opened last that is still shown; null when none is.
    Node* topScreen() const;
    /// The back key: closes the top screen the way its close button does (nothing while that button is held
    /// back), or presses backWhenNothingOpen.
    void back();

private:
    void remember(Node* screen);
    Routine anim(NodeRef badge);

    std::vector<NodeRef> opened_;  // screens in the order they were opened
};

}  // namespace nv
