/*
 * Maps a value between two bounds to the horizontal anchors of a fill and a handle, and maps a
 * finger position back to a value. A press or drag becomes a fraction of the slider's width, then
 * goes through setValue, which clamps, stores, redraws and notifies.
 */
#include "engine/gfx/slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/rect_transform.hpp"
#include "engine/gfx/subtree_path.hpp"

namespace nv {

// A display bar must not turn grey when the game makes it non-interactable.
Slider::Slider() { transition = Transition::None; }

Slider::Slider(const Slider& o)
    : BehaviourOf<Slider, Selectable>(o), minValue(o.minValue), maxValue(o.maxValue), wholeNumbers(o.wholeNumbers),
      fillRect(o.fillRect), handleRect(o.handleRect), onValueChanged(o.onValueChanged), value_(o.value_),
      fillPath_(subtreePath(o.node(), o.fillRect.get())), handlePath_(subtreePath(o.node(), o.handleRect.get())) {}

// The bounds are sorted first because std::clamp needs low <= high, and minValue may exceed
// maxValue.
float Slider::clampValue(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

// A reversed range works too: from 10 to 0, value 2.5 gives -7.5 / -10 = 0.75. Equal bounds return
// 0 to avoid dividing by zero.
float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) { setValue(lerp(minValue, maxValue, t)); }

void Slider::setValue(float v) {
    const float nv = clampValue(v);
    const bool changed = nv != value_;
    // Stored and drawn before the listeners run, so they read the new value.
    value_ = nv;
    updateVisuals();
    if (changed) onValueChanged.invoke(value_);
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
    updateVisuals();
}

void Slider::updateVisuals() {
    const float t = normalizedValue();
    if (Node* f = fillRect.get())
        if (auto* rt = f->getComponent<RectTransform>()) {
            Vec2 mx = rt->anchorMax();
            mx.x = t;
            rt->setAnchorMax(mx);
        }
    if (Node* h = handleRect.get())
        if (auto* rt = h->getComponent<RectTransform>()) rt->setAnchors({t, rt->anchorMin().y}, {t, rt->anchorMax().y});
}

void Slider::awake() {
    Selectable::awake();
    if (fillPath_) fillRect = followSubtreePath(node(), *fillPath_);
    if (handlePath_) handleRect = followSubtreePath(node(), *handlePath_);
    fillPath_.reset();
    handlePath_.reset();
    // Comes after the paths are resolved, as it writes through both references.
    updateVisuals();
}

void Slider::onEnable() {
    Selectable::onEnable();
    updateVisuals();
}

// With r.x = -50 and r.w = 200, a local x of 100 gives 150 / 200 = 0.75.
void Slider::setFromPointer(Vec2 screen) {
    auto* rt = node()->getComponent<RectTransform>();
    if (!rt) return;
    const Vec2 local = node()->inverseTransformPoint(Vec3{screen}).xy();
    const Rect r = rt->rect();
    if (r.w <= 0) return;
    setNormalizedValue((local.x - r.x) / r.w);
}

void Slider::pointerDown(const Touch& t) { setFromPointer(t.position); }

void Slider::pointerDrag(const Touch& t) {
    if (interactable()) setFromPointer(t.position);
}

}  // namespace nv
