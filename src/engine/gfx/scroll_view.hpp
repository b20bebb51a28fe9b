#pragma once
// A vertical scroll view: a content rectangle taller than its viewport moves
// up and down under a finger, keeps gliding after a fling and slows down to
// rest, always clamped to its ends. The normalised position is 1 with the
// content's top at the viewport's top and 0 with its bottom at the viewport's
// bottom. Put a RectMask on the viewport to clip the content, and an Image
// (a raycast target, alpha 0 is fine) so touches between the items scroll too.
#include <optional>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/input.hpp"
#include "engine/core/node_ref.hpp"
#include "engine/gfx/ui_event.hpp"

namespace nv {

class RectTransform;

class ScrollView : public BehaviourOf<ScrollView> {
public:
    ScrollView() = default;
    ScrollView(const ScrollView& o);

    /// The visible area (a RectTransform); null: this node.
    NodeRef viewport;
    /// The moving rectangle, a child of the viewport.
    NodeRef content;
    /// Keep moving after release, slowing by decelerationRate.
    bool inertia = true;
    /// Share of the speed kept after one second of gliding.
    float decelerationRate = 0.135f;
    /// Screen pixels a finger must travel before a press becomes a drag (buttons under it then get no press).
    float dragThreshold = 12.0f;
    /// Called with the normalised position once per frame in which it changed.
    UiEvent<float> onValueChanged;

    /// 1 at the top, 0 at the bottom; 1 when the content is not taller than the viewport.
    float normalizedPosition() const;
    /// Scrolls to `v`, clamped to 0..1; the listeners hear of it in the next update.
    void setNormalizedPosition(float v);
    /// The content's speed in viewport units per second (positive: moving up, towards the bottom of the list).
    float velocity() const { return velocity_; }
    void setVelocity(float v) { velocity_ = v; }
    bool isDragging() const { return dragging_; }
    /// True when `finger` is dragging this view (a button pressed by it must not fire).
    bool isDraggingFinger(int finger) const { return dragging_ && finger == finger_; }
    /// How far the content can move, in viewport units (content height minus viewport height, at least 0).
    float scrollRange() const;

    /// Takes the current position as the last one reported, so only later changes are heard.
    void onEnable() override;
    void awake() override;
    void onDisable() override;
    void update() override;

private:
    RectTransform* viewportRect() const;
    RectTransform* contentRect() const;
    /// How far the content's top is above the viewport's top, in viewport units.
    float offset() const;
    void setOffset(float o);
    bool touchIsMine(Vec2 screenPoint) const;

    float velocity_ = 0;
    int finger_ = -1;
    bool dragging_ = false;
    float pressY_ = 0;  // viewport units at the press
    float pressOffset_ = 0;
    float lastReported_ = -1;
    bool reported_ = false;
    std::optional<std::vector<int>> viewportPath_, contentPath_;  // a copy's parts, relative to its node
};

}  // namespace nv
