#pragma once
#include <cstdint>

namespace nv {

/// The frame's clocks. Game time is scaled by timeScale; real time is not.
struct Time {
    float timeScale = 1.0f;        ///< 0 pauses game time, physics and game-time waits
    float deltaTime = 0;           ///< game seconds of this frame (scaled)
    float unscaledDeltaTime = 0;   ///< real seconds of this frame
    double time = 0;               ///< game seconds since start
    double unscaledTime = 0;       ///< real seconds since start
    float fixedDeltaTime = 0.02f;  ///< game seconds of one physics step
    uint64_t frameCount = 0;
    int targetFrameRate = 60;
    /// Longest real frame the loop accepts; a stall (debugger, window drag) is cut to this.
    float maximumDeltaTime = 1.0f / 3.0f;
};

}  // namespace nv
