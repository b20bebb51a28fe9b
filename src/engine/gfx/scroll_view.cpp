/*
 * Scrolls a content node vertically inside a viewport by moving its local y. The working value is
 * an offset in viewport units, 0 with the content's top at the viewport's top and growing as the
 * content moves up; the normalized position runs the other way, 1 at the top and 0 at the bottom.
 * Each update follows one claimed finger, then applies any remaining glide, then reports a changed
 * position, so listeners hear at most one value per frame.
 */
#include "engine/gfx/scroll_view.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/rect_transform.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/renderable.hpp"
#include "engine/gfx/selectable.hpp"
#include "engine/gfx/slider.hpp"
#include "engine/gfx/subtree_path.hpp"
#include "engine/gfx/ui_raycaster.hpp"

namespace nv {

namespace {
// Below this speed (viewport units per second) a glide stops.
constexpr float kRestSpeed = 1.0f;
// Weight of the newest frame in the running estimate of the finger's speed.
constexpr float kVelocitySmoothing = 10.0f;
}  // namespace

// The copied references still point at the source's nodes, so their paths below the source node
// are recorded too, for awake() to follow from the copy's own node. Touch and glide state is not
// carried over.
ScrollView::ScrollView(const ScrollView& o)
    : BehaviourOf<ScrollView>(o), viewport(o.viewport), content(o.content), inertia(o.inertia),
      decelerationRate(o.decelerationRate), dragThreshold(o.dragThreshold), onValueChanged(o.onValueChanged),
      viewportPath_(subtreePath(o.node(), o.viewport.get())), contentPath_(subtreePath(o.node(), o.content.get())) {}

void ScrollView::awake() {
    if (viewportPath_) viewport = followSubtreePath(node(), *viewportPath_);
    if (contentPath_) content = followSubtreePath(node(), *contentPath_);
    viewportPath_.reset();
    contentPath_.reset();
}

RectTransform* ScrollView::viewportRect() const {
    Node* v = viewport.get();
    if (!v) v = node();
    return v ? v->getComponent<RectTransform>() : nullptr;
}

RectTransform* ScrollView::contentRect() const {
    Node* c = content.get();
    return c ? c->getComponent<RectTransform>() : nullptr;
}

// Content 1000 units high in a 600 unit viewport gives 400; content that fits gives 0.
float ScrollView::scrollRange() const {
    RectTransform* vp = viewportRect();
    RectTransform* ct = contentRect();
    if (!vp || !ct) return 0;
    const float ch = ct->rect().h * ct->node()->localScale().y;
    return std::max(0.0f, ch - vp->rect().h);
}

float ScrollView::offset() const {
    RectTransform* vp = viewportRect();
    RectTransform* ct = contentRect();
    if (!vp || !ct) return 0;
    const Rect vr = vp->rect();
    const Rect cr = ct->rect();
    // This is comparable with the viewport's top only while the content is a direct child of the
    // viewport node.
    const float contentTop = ct->node()->localPosition().y + (cr.y + cr.h) * ct->node()->localScale().y;
    return contentTop - (vr.y + vr.h);
}

void ScrollView::setOffset(float o) {
    RectTransform* ct = contentRect();
    if (!ct) return;
    const float range = scrollRange();
    o = std::clamp(o, 0.0f, range);
    Node* c = ct->node();
    const Vec3 lp = c->localPosition();
    // Moving by the difference from the current offset makes the result independent of the
    // content's pivot.
    c->setLocalPosition({lp.x, lp.y + (o - offset()), lp.z});
}

float ScrollView::normalizedPosition() const {
    const float range = scrollRange();
    // Content that fits counts as being at the top, which also avoids dividing by zero.
    if (range <= 0) return 1.0f;
    return std::clamp(1.0f - offset() / range, 0.0f, 1.0f);
}

void ScrollView::setNormalizedPosition(float v) {
    const float range = scrollRange();
    if (range <= 0) return;
    setOffset((1.0f - std::clamp(v, 0.0f, 1.0f)) * range);
}

// Records the starting position so that enabling the view does not itself fire onValueChanged.
void ScrollView::onEnable() {
    lastReported_ = normalizedPosition();
    reported_ = true;
}

void ScrollView::onDisable() {
    velocity_ = 0;
    dragging_ = false;
    finger_ = -1;
}

bool ScrollView::touchIsMine(Vec2 p) const {
    Renderable* top = UiRaycaster::topmost(world(), p);
    if (!top || !UiRaycaster::isUnder(top->node(), node())) return false;
    // A slider between the hit and this view takes horizontal drags itself.
    Selectable* s = Selectable::handlerFor(top->node());
    return !(s && dynamic_cast<Slider*>(s) && UiRaycaster::isUnder(s->node(), node()) && s->interactable());
}

void ScrollView::update() {
    RectTransform* vp = viewportRect();
    if (!vp || !contentRect()) return;
    const float dt = time().unscaledDeltaTime;
    // Screen pixels per viewport unit, for finger movement.
    const float unitsPerPixel = [&] {
        const float sy = std::fabs(vp->node()->lossyScale().y);
        return sy > 1e-6f ? 1.0f / sy : 1.0f;
    }();

    Input& in = input();
    bool fingerSeen = false;
    for (int i = 0; i < in.touchCount(); ++i) {
        const Touch t = in.getTouch(i);
        if (finger_ < 0) {
            if (t.phase == TouchPhase::Began && touchIsMine(t.position)) {
                finger_ = t.fingerId;
                fingerSeen = true;
                dragging_ = false;
                pressY_ = t.position.y * unitsPerPixel;
                pressOffset_ = offset();
                velocity_ = 0;  // a finger stops a glide
            }
            continue;
        }
        if (t.fingerId != finger_) continue;
        fingerSeen = true;
        const float y = t.position.y * unitsPerPixel;
        // The threshold is compared in screen pixels. Crossing it restarts the drag from the
        // current point, so the content does not jump by the distance already travelled.
        if (!dragging_ && std::fabs(y - pressY_) / unitsPerPixel >= dragThreshold) {
            dragging_ = true;
            pressY_ = y;
            pressOffset_ = offset();
        }
        if (dragging_) {
            const float before = offset();
            setOffset(pressOffset_ + (y - pressY_));
            if (dt > 0) {
                const float frameSpeed = (offset() - before) / dt;
                // At dt 0.02 the newest frame weighs 0.2; from 0.1 seconds up it replaces the
                // estimate entirely.
                velocity_ = lerp(velocity_, frameSpeed, std::min(1.0f, dt * kVelocitySmoothing));
            }
        }
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            finger_ = -1;
            if (!inertia || !dragging_) velocity_ = 0;
            dragging_ = false;
        }
    }
    // The claimed finger vanished without an end or cancel event; letting go of it here allows a
    // new touch to be claimed.
    if (finger_ >= 0 && !fingerSeen) {
        finger_ = -1;
        dragging_ = false;
    }

    if (!dragging_ && velocity_ != 0 && dt > 0) {
        const float before = offset();
        setOffset(before + velocity_ * dt);
        // The rate is the share of speed left after one second, whatever the frame rate: at 0.25,
        // half a second leaves half.
        velocity_ *= std::pow(decelerationRate, dt);
        const float now = offset();
        // At an end the glide stops: the view is clamped, not elastic.
        if (std::fabs(velocity_) < kRestSpeed || (velocity_ != 0 && std::fabs(now - before) < 1e-6f)) velocity_ = 0;
    }

    const float v = normalizedPosition();
    if (!reported_ || std::fabs(v - lastReported_) > 1e-6f) {
        reported_ = true;
        lastReported_ = v;
        onValueChanged.invoke(v);
    }
}

}  // namespace nv
