/*
 * Each function turns its target into a getter and a setter over one field or value and hands both
 * to the tween manager, which does the stepping. A null target starts nothing and gives back an
 * empty TweenRef; that test has to come first, because the target's node is read at once.
 */
#include "engine/gfx/widget_tweens.hpp"

#include "engine/core/node.hpp"
#include "engine/core/tween_manager.hpp"
#include "engine/gfx/renderable.hpp"
#include "engine/gfx/slider.hpp"

namespace nv::widget_tweens {

// The getters and setters hold the component weakly: removing it from a live node leaves the tween writing nothing.

TweenRef color(TweenManager& tweens, Renderable* target, Color to, float duration) {
    if (!target) return {};
    Handle<Renderable> h(target);
    return tweens.tweenColor(
        NodeRef(target->node()),
        [h] {
            Renderable* r = h.get();
            return r ? r->color : Color{};
        },
        [h](Color c) {
            if (Renderable* r = h.get()) r->color = c;
        },
        to, duration);
}

// Touches the alpha channel alone, so red, green and blue stay free for other code while it runs.
// color() writes all four channels, so running both on one target makes them compete for the
// alpha.
TweenRef fade(TweenManager& tweens, Renderable* target, float alpha, float duration) {
    if (!target) return {};
    Handle<Renderable> h(target);
    return tweens.tweenFloat(
        NodeRef(target->node()),
        [h] {
            Renderable* r = h.get();
            return r ? r->color.a : 0.0f;
        },
        [h](float a) {
            if (Renderable* r = h.get()) r->color.a = a;
        },
        alpha, duration);
}

TweenRef sliderValue(TweenManager& tweens, Slider* target, float to, float duration) {
    if (!target) return {};
    Handle<Slider> h(target);
    return tweens.tweenFloat(
        NodeRef(target->node()),
        [h] {
            Slider* s = h.get();
            // The 0 only gives the getter something to return once the slider is gone; the setter
            // then drops whatever is computed from it.
            return s ? s->value() : 0.0f;
        },
        [h](float v) {
            if (Slider* s = h.get()) s->setValue(v);
        },
        to, duration);
}

}  // namespace nv::widget_tweens
