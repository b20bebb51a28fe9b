/*
 * Forwards menu button presses to the shared screen stack and does nothing while there is none.
 * The topScreen check keeps a repeated tap from stacking a second shop.
 */
#include "screens/out_game_script.hpp"

#include "screens/ui_elements.hpp"

namespace nv {

void OutGameScript::openScreen(const std::string& name) {
    if (UIElements::instance) UIElements::instance->openScreen(name);
}

void OutGameScript::rubyButtonFunc() {
    UIElements* stack = UIElements::instance;
    if (stack && !stack->topScreen()) stack->openScreen("RubyMarket");
}

void OutGameScript::openDailyWhellButton(bool shown) {
    if (Node* b = dailyWheelButton.get()) b->setActive(shown);
}

}  // namespace nv
