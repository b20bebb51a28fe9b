#pragma once
// Builders of the overlay screens and the loading screens the scenes share.
#include <functional>

#include "engine/core/math_types.hpp"

namespace nv {

class Node;
class Scene;
class World;
class Button;
class audioPlayer;
class OptionsScript;
class UIElements;
class sceneLoader;
class GameController;

/// What the screens of a scene are wired to.
struct ScreenKit {
    Node* canvas = nullptr;
    UIElements* stack = nullptr;
    OptionsScript* options = nullptr;
    audioPlayer* clicks = nullptr;
};

/// The store page this build's rate-us button opens.
namespace build_settings {
constexpr const char* kStorePackageId = "com.neonvolley.game";
}

/// The loading screen of a scene: its own canvas above every other, hidden until a load shows it.
Node* buildLoadingScreen(Scene& scene, sceneLoader* loader);
/// The boot scene's splash: the title, the progress bar and its percentage.
Node* buildBootSplash(Scene& scene, sceneLoader* loader);
/// The round close button at a screen panel's top right.
Button* screenCloseButton(Node* panel, Vec2 size, const ScreenKit& kit);
/// Makes `button` close `screen` (and the back key press it), then run `after`.
void closesScreen(Button* button, Node* screen, const ScreenKit& kit, std::function<void()> after = {});
/// The shared dimming background behind the overlay screens (hidden).
Node* buildScreenBackground(const ScreenKit& kit);
/// The sound and vibration switches and the rate-us button on a screen's panel, wired to the options controller.
void buildSettingsRow(Node* panel, const ScreenKit& kit, float y);
/// The game's pause screen: resume, restart, home and the settings row.
Node* buildPauseScreen(const ScreenKit& kit, std::function<void()> resume, std::function<void()> restart,
                       std::function<void()> home);
/// The menu's options screen: the settings row, the way to the help guide, and close.
Node* buildOptionsScreen(const ScreenKit& kit);
/// The paged help guide; `closed` runs after it is closed (the game lets time run again).
Node* buildGuideScreen(const ScreenKit& kit, std::function<void()> closed);
/// The first level's tutorials for tall and for wide screens, as templates under `templates`.
void buildTutorials(Node* templates, GameController* gc);

}  // namespace nv
