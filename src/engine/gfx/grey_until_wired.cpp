#include "engine/gfx/grey_until_wired.hpp"

#include "engine/core/node.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/renderable.hpp"

namespace nv {

GreyUntilWired* GreyUntilWired::apply(Button* button) {
    if (!button) return nullptr;
    auto* rule = button->node()->addComponent<GreyUntilWired>();
    rule->refresh();
    return rule;
}

void GreyUntilWired::refresh() {
    auto* button = node() ? node()->getComponent<Button>() : nullptr;
    if (!button) return;
    const bool wired = button->onClick.listenerCount() > 0;
    if (!wired) {
        // Called every frame: whoever switches the button on (a volley's end does) finds it off again.
        if (button->interactable()) button->setInteractable(false);
        if (greyed_) return;
        greyed_ = true;
        colors_ = button->colors;
        // Every state of the frame shows the grey, so no frame of colour slips through in between.
        button->colors.normal = button->colors.pressed = button->colors.disabled;
        button->setInteractable(false);
        tintSubtree(button->colors.disabled);
        return;
    }
    if (!greyed_) return;
    greyed_ = false;
    tintSubtree(Color::white());
    button->colors = colors_;
    button->setInteractable(true);
}

void GreyUntilWired::tintSubtree(Color c) const {
    // Only when the state changes: the walk allocates.
    for (Renderable* r : node()->getComponentsInChildren<Renderable>(true)) r->tint = c;
}

}  // namespace nv
