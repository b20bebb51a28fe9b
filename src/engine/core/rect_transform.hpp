#pragma once
// Rectangle layout for interface nodes: a size, a pivot, anchors in the parent's
// rectangle and a position relative to them. The node's local position stays
// the truth (tweens and the game move interface nodes by position); the layout
// keeps the anchored position when the parent's rectangle changes.
#include "engine/core/behaviour.hpp"
#include "engine/core/math_types.hpp"
#include "engine/core/node.hpp"

namespace nv {

/// Layout of one interface node. Units are the parent's local units (canvas
/// units under a canvas). The rectangle is in the node's own local space with
/// the pivot at the origin, so the node's rotation and scale turn about the pivot.
class RectTransform : public BehaviourOf<RectTransform> {
public:
    RectTransform() = default;
    /// A centred rectangle of this size.
    explicit RectTransform(Vec2 size) : sizeDelta_(size) {}
    RectTransform(const RectTransform& o);

    /// The RectTransform of `node`, added first when it has none.
    static RectTransform* of(Node* node);

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    /// The size minus the part given by the anchors' spread over the parent.
    Vec2 sizeDelta() const { return sizeDelta_; }
    /// These setters keep the anchored position and the size delta, as a script change does.
    void setAnchorMin(Vec2 v);
    void setAnchorMax(Vec2 v);
    void setAnchors(Vec2 min, Vec2 max);
    void setPivot(Vec2 v);
    void setSizeDelta(Vec2 v) { sizeDelta_ = v; }
    /// Sets the rectangle's size with the current anchors (changes the size delta).
    void setSize(Vec2 size);
    /// Fills the parent: anchors (0,0)-(1,1), size delta 0, anchored position 0.
    void stretchToParent();

    /// The pivot's position relative to the anchors' reference point in the parent.
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);

    /// The rectangle in the node's local space (the pivot at the origin).
    Rect rect() const { return rectIn(parentRect()); }
    Vec2 size() const {
        const Rect r = rect();
        return {r.w, r.h};
    }
    /// The rectangle for a known parent rectangle (layout passes use this to avoid walking up).
    Rect rectIn(const Rect& parentRect) const;
    /// The parent's rectangle in the parent's local space; empty at its origin when it has no RectTransform.
    Rect parentRect() const;

    /// The four corners in world space: bottom-left, top-left, top-right, bottom-right.
    void worldCorners(Vec3 out[4]) const;
    /// The axis-aligned bounds of the corners in world space (screen pixels under a screen canvas).
    Rect worldRect() const;
    /// True when a world (screen) point lies inside the rectangle, rotation included.
    bool containsWorldPoint(Vec2 p) const;

    /// Moves the node so its anchored position holds in the parent's current rectangle.
    void syncToParent(const Rect& parentRect);
    /// Runs syncToParent over a subtree (inactive nodes too), parents first.
    static void layoutTree(Node* root);

    void awake() override;

private:
    Vec2 anchorRef(const Rect& parentRect) const;
    void moveKeepingAnchoredPosition(Vec2 anchoredPosition, const Rect& parentRect);

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    // The anchor reference point the local position was last placed against,
    // and the parent it belonged to.
    Vec2 lastRef_{};
    const Node* lastParent_ = nullptr;
    bool hasRef_ = false;
    bool carryRef_ = false;  // a copy keeps its anchored position under its new parent
};

}  // namespace nv
