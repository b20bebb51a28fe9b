#pragma once
// A pressable interface button: a press is a touch that began on it and ended
// on it while it was interactable.
#include "engine/gfx/selectable.hpp"
#include "engine/gfx/ui_event.hpp"

namespace nv {

class Button : public BehaviourOf<Button, Selectable> {
public:
    Button() = default;

    /// Called once per press, in the order the listeners were added.
    UiEvent<> onClick;

protected:
    void pointerUp(const Touch&, bool over) override {
        if (over) onClick.invoke();
    }
};

}  // namespace nv
