#pragma once
// The walk over a canvas's tree shared by drawing and touch hit-testing: it
// keeps the layout in step (anchors against the parents' current rectangles),
// composes the transforms and the clip of rectangle masks, and hands every
// enabled graphic to a visitor in drawing order.
#include <algorithm>

#include "engine/core/node.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/gfx/canvas.hpp"
#include "engine/gfx/renderable.hpp"

namespace nv {

/// A clip rectangle in screen pixels (origin bottom-left).
struct ScreenClip {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool contains(Vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

/// What the visitor sees of one graphic.
struct UiVisit {
    Renderable* graphic;
    const Affine& toScreen;  ///< local units -> screen pixels
    const Rect& rect;        ///< the node's rectangle (local units), empty without one
    bool hasRect;
    const ScreenClip* clip;  ///< the masks' clip, or null
};

namespace ui_detail {

inline ScreenClip boundsOf(const Affine& m, const Rect& r) {
    const Vec3 c[4] = {m.apply({r.x, r.y, 0}), m.apply({r.x, r.y + r.h, 0}), m.apply({r.x + r.w, r.y + r.h, 0}),
                       m.apply({r.x + r.w, r.y, 0})};
    ScreenClip s{c[0].x, c[0].y, c[0].x, c[0].y};
    for (int i = 1; i < 4; ++i) {
        s.x0 = std::min(s.x0, c[i].x);
        s.y0 = std::min(s.y0, c[i].y);
        s.x1 = std::max(s.x1, c[i].x);
        s.y1 = std::max(s.y1, c[i].y);
    }
    return s;
}

template <class F>
void walk(Node* n, const Affine& parentM, const Rect& parentRect, const ScreenClip* clip, F& visit) {
    if (!n->activeSelf()) return;
    RectTransform* rt = nullptr;
    RectMask* mask = nullptr;
    for (const auto& b : n->behaviours()) {
        if (!rt) rt = dynamic_cast<RectTransform*>(b.get());
        if (!mask && b->enabled()) mask = dynamic_cast<RectMask*>(b.get());
    }
    Rect rect{};
    if (rt) {
        rt->syncToParent(parentRect);
        rect = rt->rectIn(parentRect);
    }
    const Affine m = parentM * n->localMatrix();
    for (const auto& b : n->behaviours()) {
        auto* r = dynamic_cast<Renderable*>(b.get());
        if (!r || !r->enabled()) continue;
        if (r->asCanvas()) continue;  // a nested canvas draws as part of this one, in hierarchy order
        visit(UiVisit{r, m, rect, rt != nullptr, clip});
    }
    ScreenClip own;
    const ScreenClip* childClip = clip;
    if (mask && rt) {
        own = boundsOf(m, rect);
        if (clip) {
            own.x0 = std::max(own.x0, clip->x0);
            own.y0 = std::max(own.y0, clip->y0);
            own.x1 = std::min(own.x1, clip->x1);
            own.y1 = std::min(own.y1, clip->y1);
        }
        childClip = &own;
    }
    for (const auto& c : n->children()) walk(c.get(), m, rect, childClip, visit);
}

}  // namespace ui_detail

/// Visits every enabled graphic of the canvas in drawing order; refreshes the canvas first.
template <class F>
void walkCanvas(Canvas& canvas, F&& visit) {
    Node* n = canvas.node();
    if (!n) return;
    canvas.refresh();
    const Affine parent = n->parent() ? n->parent()->worldMatrix() : Affine{};
    ui_detail::walk(n, parent, Rect{}, nullptr, visit);
}

}  // namespace nv
