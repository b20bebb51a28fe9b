#pragma once
// Pressing a button for the player (the back key, a lost focus) only where a finger could.

namespace nv {

class Button;

/// True when a finger on the button's centre would press it: it is shown, interactable and not covered.
bool canPress(const Button* button);
/// Presses the button as a finger would; false, and nothing happens, when a finger could not.
bool pressIfReachable(Button* button);

}  // namespace nv
