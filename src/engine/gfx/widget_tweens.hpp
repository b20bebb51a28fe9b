#pragma once
// Tweens of drawn components and widgets over the engine's tween manager: the
// colour or alpha of a sprite, picture or text, and a slider's value. Each
// tween belongs to the component's node and ends quietly when it goes.
#include "engine/core/math_types.hpp"
#include "engine/core/tween_ref.hpp"

namespace nv {

class TweenManager;
class Renderable;
class Slider;

namespace widget_tweens {

/// Changes the colour (alpha included) of a sprite, picture or text to `to`.
TweenRef color(TweenManager& tweens, Renderable* target, Color to, float duration);
/// Changes only the alpha (a fade).
TweenRef fade(TweenManager& tweens, Renderable* target, float alpha, float duration);
/// Moves a slider's value to `to`; its listeners hear every step.
TweenRef sliderValue(TweenManager& tweens, Slider* target, float to, float duration);

}  // namespace widget_tweens

}  // namespace nv
