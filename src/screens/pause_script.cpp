#include "screens/pause_script.hpp"

#include "engine/core/world.hpp"

namespace nv {

void pauseScript::pauseGame() {
    // A resume pressed just before must not unfreeze the game under the screen opened now.
    stopRoutine(resume_);
    time().timeScale = 0;
}

void pauseScript::resumeGame() {
    stopRoutine(resume_);
    resume_ = startRoutine(setTimeScale());
}

void pauseScript::settimeScale1() {
    stopRoutine(resume_);
    time().timeScale = 1;
}

Routine pauseScript::setTimeScale() {
    co_await waitRealtime(kResumeDelay);
    time().timeScale = 1;
}

}  // namespace nv
