#pragma once
// The game's code-defined animation clips.
#include <memory>
#include <string>

#include "engine/gfx/animation.hpp"

namespace nv {

namespace animation_clips {

/// A brick's hit, 0.2 s: the face squashes and springs back, the white flash
/// overlay flashes and fades, the label punches up. Paths and rest scales
/// follow the brick's child layout (face "0/0" at 0.83, flash "0/3", label "1/0" at 0.009).
std::shared_ptr<AnimationClip> brickHit(std::string name = "hit", std::string facePath = "0/0", float faceRest = 0.83f,
                                        std::string flashPath = "0/3", std::string labelPath = "1/0",
                                        float labelRest = 0.009f);

/// A glow that breathes: scale between base and peak and alpha between low and high over one period.
std::shared_ptr<AnimationClip> glowPulse(std::string name = "glow", std::string path = "", float baseScale = 1.0f,
                                         float peakScale = 1.35f, float lowAlpha = 0.45f, float highAlpha = 1.0f,
                                         float period = 1.2f, bool loop = true);

/// A short scale punch of the node itself: rest -> rest * (1 + amount) -> rest over `duration`.
std::shared_ptr<AnimationClip> punchScale(std::string name, float rest, float amount, float duration);

}  // namespace animation_clips

}  // namespace nv
