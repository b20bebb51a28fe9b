#include "screens/in_game_script.hpp"

#include "engine/core/world.hpp"
#include "engine/gfx/button.hpp"
#include "screens/button_press.hpp"
#include "screens/common_script.hpp"
#include "screens/pause_script.hpp"
#include "screens/ui_elements.hpp"

namespace nv {

void InGameScript::onApplicationPause(bool paused) {
    // Covered (an end screen, the pause screen itself) means there is nothing to pause.
    if (paused) pressIfReachable(pauseButton.get());
}

void InGameScript::startLevelFunc() {
    for (auto& r : levelElements)
        if (Node* n = r.get()) n->setActive(true);
    for (auto& r : unlimitedElements)
        if (Node* n = r.get()) n->setActive(false);
}

void InGameScript::startUnlimitedFunc() {
    for (auto& r : unlimitedElements)
        if (Node* n = r.get()) n->setActive(true);
    for (auto& r : levelElements)
        if (Node* n = r.get()) n->setActive(false);
}

void InGameScript::pauseButtonFunc() {
    if (pauseScript::instance) pauseScript::instance->pauseGame();
    if (UIElements::instance) UIElements::instance->openScreen("PauseMenu");
}

void InGameScript::guideButtonFunc() {
    if (pauseScript::instance) pauseScript::instance->pauseGame();
    if (UIElements::instance) UIElements::instance->openScreen("Guide");
}

void InGameScript::goMainMenuFunc() {
    if (CommonScript::instance) CommonScript::instance->goMainMenu();
}

void InGameScript::speedUpInGame() {
    if (UIElements::instance) UIElements::instance->SpeedUpAnimation(speedUpGO);
}

void InGameScript::rubyButtonFunc() {
    UIElements* stack = UIElements::instance;
    // Over another screen the counter is only where that screen's grants fly to.
    if (!stack || stack->topScreen()) return;
    pausedForShop_ = world().time.timeScale != 0;
    if (pausedForShop_ && pauseScript::instance) pauseScript::instance->pauseGame();
    stack->openScreen("RubyMarket");
    // Dimmed behind, so the pause and help buttons cannot start time under the shop.
    stack->openScreen("BlackBackground");
}

void InGameScript::shopClosed() {
    if (!pausedForShop_) return;
    pausedForShop_ = false;
    if (pauseScript::instance) pauseScript::instance->resumeGame();
}

void InGameScript::rewingInGame() {
    if (UIElements::instance) UIElements::instance->SpeedUpAnimation(rewindGO);
}

}  // namespace nv
