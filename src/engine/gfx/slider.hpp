#pragma once
// A horizontal value from minValue to maxValue shown by a fill rectangle (its
// right anchor follows the value) and an optional handle. Progress bars use it
// as a display; an interactable slider also follows a finger dragged along it.
#include <optional>
#include <vector>

#include "engine/core/node_ref.hpp"
#include "engine/gfx/selectable.hpp"
#include "engine/gfx/ui_event.hpp"

namespace nv {

class Slider : public BehaviourOf<Slider, Selectable> {
public:
    Slider();
    Slider(const Slider& o);

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    /// The fill: a RectTransform whose anchors span the slider's fill area; its anchorMax.x becomes the normalised
    /// value.
    NodeRef fillRect;
    /// Optional handle: its anchors' x becomes the normalised value.
    NodeRef handleRect;
    /// Called with the new value when it changes (not by setValueWithoutNotify).
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    /// Sets the value (clamped, rounded when wholeNumbers) and tells the listeners when it changed.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    /// The value mapped to 0..1.
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void awake() override;
    void onEnable() override;

protected:
    void pointerDown(const Touch& t) override;
    void pointerDrag(const Touch& t) override;

private:
    float clampValue(float v) const;
    void updateVisuals();
    void setFromPointer(Vec2 screen);

    float value_ = 0;
    std::optional<std::vector<int>> fillPath_, handlePath_;  // a copy's parts, relative to its node
};

}  // namespace nv
