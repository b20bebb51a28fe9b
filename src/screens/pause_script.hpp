#pragma once
// Stops and restarts the game's time for the pause and help screens.
#include "engine/core/scene_instance.hpp"

namespace nv {

class pauseScript : public SceneInstance<pauseScript> {
public:
    /// Real seconds the game stays frozen after a resume, so the finger lifting off the button does not aim.
    static constexpr float kResumeDelay = 0.1f;

    /// Time scale 0; a resume still on its way is called off.
    void pauseGame();
    /// Time scale 1 after kResumeDelay of real time.
    void resumeGame();
    /// Time scale 1 at once.
    void settimeScale1();

private:
    Routine setTimeScale();
    RoutineId resume_ = 0;
};

}  // namespace nv
