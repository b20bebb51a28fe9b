/*
 * Decides whether a press on the button's centre would reach it, and fires its click handlers only
 * then.
 */
#include "screens/button_press.hpp"

#include "engine/core/rect_transform.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/renderable.hpp"
#include "engine/gfx/ui_raycaster.hpp"

namespace nv {

bool canPress(const Button* button) {
    if (!button || !button->isActiveAndEnabled() || !button->interactable()) return false;
    Node* n = button->node();
    const Rect r = RectTransform::of(n)->worldRect();
    // A rect at x 100, y 40, 80 wide and 20 high is tested at (140, 50). The topmost hit may be a
    // child such as a label, so its handler is compared, not the node.
    Renderable* top = UiRaycaster::topmostNow(*n->world(), {r.x + r.w * 0.5f, r.y + r.h * 0.5f});
    return top && Selectable::handlerFor(top->node()) == button;
}

bool pressIfReachable(Button* button) {
    if (!canPress(button)) return false;
    button->onClick.invoke();
    return true;
}

}  // namespace nv
