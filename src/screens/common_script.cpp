/*
 * Passes restart and menu requests on to whichever handlers and instances exist, skipping the
 * others.
 */
#include "screens/common_script.hpp"

#include "screens/pause_script.hpp"
#include "screens/scene_loader.hpp"
#include "screens/ui_elements.hpp"

namespace nv {

void CommonScript::restartGame() {
    if (UIElements::instance) UIElements::instance->restartLevelFuncs();
    if (restartLevel) restartLevel();
}

void CommonScript::goMainMenu() {
    if (setForOutGame) setForOutGame();
    if (UIElements::instance) UIElements::instance->goMenuFuncs();
    if (sceneLoader::instance) sceneLoader::instance->openOutGame();
    // resumeGame acts after a delay; a time scale still 0 when the next scene's loader starts is
    // reset in sceneLoader::start.
    if (pauseScript::instance) pauseScript::instance->resumeGame();
}

}  // namespace nv
