#pragma once
// Keeps a button whose feature has no action yet from looking usable: until a
// press listener is added it takes no press and its whole picture (frame, icon,
// caption, price) is drawn in the disabled grey. Once a listener is there it
// gives the button back its colours and its presses, so wiring the feature is
// all that is needed to make the control live.
#include "engine/core/behaviour.hpp"
#include "engine/gfx/selectable.hpp"

namespace nv {

class Button;

class GreyUntilWired : public BehaviourOf<GreyUntilWired> {
public:
    /// Puts the rule on `button`'s node and greys it at once, also when it is built hidden.
    static GreyUntilWired* apply(Button* button);

    GreyUntilWired() = default;
    GreyUntilWired(const GreyUntilWired& o) : BehaviourOf(o), greyed_(o.greyed_), colors_(o.colors_) {}

    void awake() override { refresh(); }
    void onEnable() override { refresh(); }
    void update() override { refresh(); }

    /// True while the button has no listener and is shown grey.
    bool greyed() const { return greyed_; }

private:
    void refresh();
    void tintSubtree(Color c) const;

    bool greyed_ = false;
    ColorBlock colors_;  // the button's own, while it is greyed
};

}  // namespace nv
