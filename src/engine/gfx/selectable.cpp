/*
 * Turns raw touches into presses on one widget. Each update looks for a touch that begins on the
 * widget, claims its finger, and passes that finger's later phases to the pointer hooks that
 * subclasses override. The claimed finger id, -1 when there is none, is the shared state: it
 * decides the tint, and other fingers are ignored while it is held.
 */
#include "engine/gfx/selectable.hpp"

#include "engine/core/world.hpp"
#include "engine/gfx/renderable.hpp"
#include "engine/gfx/scroll_view.hpp"
#include "engine/gfx/subtree_path.hpp"
#include "engine/gfx/ui_raycaster.hpp"

namespace nv {

// The pressed finger and the scroll view are not copied, so a copy starts unpressed.
Selectable::Selectable(const Selectable& o)
    : Behaviour(o), transition(o.transition), colors(o.colors), interactable_(o.interactable_) {
    // A target inside the original's subtree becomes the same place in the copy's; one outside is kept.
    if (Renderable* g = o.targetGraphic.get()) {
        targetPath_ = subtreePath(o.node(), g->node());
        if (!targetPath_) targetGraphic = o.targetGraphic;
    }
}

// Disabling during a press drops the finger without calling pointerUp.
void Selectable::setInteractable(bool on) {
    interactable_ = on;
    if (!on) finger_ = -1;
    applyTint();
}

Renderable* Selectable::graphic() const {
    if (Renderable* g = targetGraphic.get()) return g;
    return node() ? node()->getComponent<Renderable>() : nullptr;
}

// Disabled outranks pressed, which outranks normal.
void Selectable::applyTint() {
    if (transition != Transition::ColorTint) return;
    Renderable* g = graphic();
    if (!g) return;
    if (!interactable_)
        g->tint = colors.disabled;
    else if (finger_ >= 0)
        g->tint = colors.pressed;
    else
        g->tint = colors.normal;
}

void Selectable::awake() {
    if (targetPath_ && node())
        if (Node* n = followSubtreePath(node(), *targetPath_))
            if (auto* g = n->getComponent<Renderable>()) targetGraphic = Handle<Renderable>(g);
    targetPath_.reset();
    if (!targetGraphic.get() && node())
        if (auto* g = node()->getComponent<Renderable>()) targetGraphic = Handle<Renderable>(g);
    applyTint();
}

void Selectable::onEnable() {
    finger_ = -1;
    applyTint();
}

void Selectable::onDisable() {
    finger_ = -1;
    applyTint();
}

// Only enabled() counts here, so a non-interactable widget is still found and keeps the touch from
// its ancestors.
Selectable* Selectable::handlerFor(Node* n) {
    for (; n; n = n->parent())
        for (const auto& b : n->behaviours())
            if (auto* s = dynamic_cast<Selectable*>(b.get()); s && s->enabled()) return s;
    return nullptr;
}

bool Selectable::isTarget(Vec2 p) const {
    Renderable* top = UiRaycaster::topmost(world(), p);
    return top && handlerFor(top->node()) == this;
}

bool Selectable::pressTakenByScroll() const {
    ScrollView* sv = scrollAbove_.get();
    return sv && sv->isDraggingFinger(finger_);
}

void Selectable::update() {
    Input& in = input();
    bool fingerSeen = false;
    for (int i = 0; i < in.touchCount(); ++i) {
        const Touch t = in.getTouch(i);
        if (finger_ < 0) {
            if (t.phase == TouchPhase::Began && interactable_ && isTarget(t.position)) {
                finger_ = t.fingerId;
                fingerSeen = true;
                // The search starts at the parent, so a scroll view on the widget's own node is
                // not considered.
                scrollAbove_ = Handle<ScrollView>(
                    node()->parent() ? node()->parent()->getComponentInParent<ScrollView>() : nullptr);
                applyTint();
                pointerDown(t);
            }
            continue;
        }
        if (t.fingerId != finger_) continue;
        fingerSeen = true;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            // Must be worked out before finger_ is cleared, since pressTakenByScroll() compares
            // the scroll view's finger with it.
            const bool over =
                t.phase == TouchPhase::Ended && interactable_ && !pressTakenByScroll() && isTarget(t.position);
            finger_ = -1;
            applyTint();
            pointerUp(t, over);
        } else if (t.phase != TouchPhase::Began) {
            pointerDrag(t);
        }
    }
    // The finger vanished without an end (focus lost): the press is cancelled.
    if (finger_ >= 0 && !fingerSeen) {
        // No pointerUp call is made on this path.
        finger_ = -1;
        applyTint();
    }
}

}  // namespace nv
