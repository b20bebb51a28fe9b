#pragma once
// The base of the pressable widgets: the interactable state, the colour tint of
// the target graphic, and the tracking of the finger that pressed it. A touch
// goes to the nearest enabled widget at or above the topmost raycast target
// under it, so a widget covered by another target (a dimming background, a
// disabled button) gets nothing.
#include <optional>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/input.hpp"
#include "engine/core/node_ref.hpp"

namespace nv {

class Renderable;
class ScrollView;

enum class Transition { ColorTint, None };

/// Tint colours of a widget's states.
struct ColorBlock {
    Color normal = Color::white();
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled = Color::grey();  ///< the grey of a disabled control
};

class Selectable : public Behaviour {
public:
    bool interactable() const { return interactable_; }
    /// Enables or disables presses; a disabled widget shows the disabled tint and still blocks touches.
    void setInteractable(bool on);

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    /// The graphic tinted by the states; null: the first graphic on this node.
    Handle<Renderable> targetGraphic;

    /// True while a finger that pressed this widget is down.
    bool isPressed() const { return finger_ >= 0; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    /// The nearest enabled widget at or above `node`, or null.
    static Selectable* handlerFor(Node* node);

protected:
    Selectable() = default;
    Selectable(const Selectable& o);

    /// The finger went down on this widget.
    virtual void pointerDown(const Touch&) {}
    /// The pressing finger moved (or stayed).
    virtual void pointerDrag(const Touch&) {}
    /// The pressing finger went up; `over` is true when this widget is still the one under it.
    virtual void pointerUp(const Touch&, bool over) { (void)over; }
    /// True when a touch at `screenPoint` goes to this widget.
    bool isTarget(Vec2 screenPoint) const;
    /// The scroll view above this widget that took over the press as a drag, if any.
    bool pressTakenByScroll() const;
    int pressedFinger() const { return finger_; }

private:
    void applyTint();
    Renderable* graphic() const;

    bool interactable_ = true;
    int finger_ = -1;
    std::optional<std::vector<int>> targetPath_;  // a copy's target graphic, relative to its node
    Handle<ScrollView> scrollAbove_;
};

}  // namespace nv
