/*
 * Lays out interface nodes by anchors while the node's local position remains the stored value.
 * The anchored position is derived on demand as local position minus a reference point in the
 * parent's rectangle. Setters that move the anchors or pivot read the anchored position first,
 * change the fields, then place the node again and record the new reference point. A layout pass
 * walks a subtree, hands each node its parent's rectangle and shifts it by how far its reference
 * point has moved since it was recorded.
 */
#include "engine/core/rect_transform.hpp"

namespace nv {

// The copy has no known parent, so carryRef_ is what lets its first syncToParent shift it from the
// copied reference point to the one under its new parent.
RectTransform::RectTransform(const RectTransform& o)
    : BehaviourOf<RectTransform>(o), anchorMin_(o.anchorMin_), anchorMax_(o.anchorMax_), pivot_(o.pivot_),
      sizeDelta_(o.sizeDelta_), lastRef_(o.lastRef_), lastParent_(nullptr), hasRef_(o.hasRef_), carryRef_(o.hasRef_) {}

RectTransform* RectTransform::of(Node* node) {
    if (!node) return nullptr;
    if (auto* rt = node->getComponent<RectTransform>()) return rt;
    return node->addComponent<RectTransform>();
}

void RectTransform::awake() {
    // A copy made from a placed original arrives with hasRef_ set, and must keep that reference
    // for the carry to work.
    if (!hasRef_) {
        lastRef_ = anchorRef(parentRect());
        lastParent_ = node() ? node()->parent() : nullptr;
        hasRef_ = true;
    }
}

Rect RectTransform::parentRect() const {
    const Node* p = node() ? node()->parent() : nullptr;
    if (!p) return {};
    if (const auto* prt = p->getComponent<RectTransform>()) return prt->rect();
    return {};
}

// With a size delta of 100, anchors 0 to 1 and a parent 800 wide, w is 900; a pivot of 0.5 then
// puts x at -450.
Rect RectTransform::rectIn(const Rect& pr) const {
    const float w = sizeDelta_.x + (anchorMax_.x - anchorMin_.x) * pr.w;
    const float h = sizeDelta_.y + (anchorMax_.y - anchorMin_.y) * pr.h;
    return {-pivot_.x * w, -pivot_.y * h, w, h};
}

// The pivot picks the point between the anchors: for a parent at x -400 and 800 wide, anchors 0 to
// 1 and pivot 0.25 give -200.
Vec2 RectTransform::anchorRef(const Rect& pr) const {
    const float ax = lerp(anchorMin_.x, anchorMax_.x, pivot_.x);
    const float ay = lerp(anchorMin_.y, anchorMax_.y, pivot_.y);
    return {pr.x + pr.w * ax, pr.y + pr.h * ay};
}

Vec2 RectTransform::anchoredPosition() const {
    const Vec3 lp = node() ? node()->localPosition() : Vec3{};
    return lp.xy() - anchorRef(parentRect());
}

void RectTransform::moveKeepingAnchoredPosition(Vec2 ap, const Rect& pr) {
    const Vec2 ref = anchorRef(pr);
    if (Node* n = node()) {
        const Vec3 lp = n->localPosition();
        n->setLocalPosition({ref.x + ap.x, ref.y + ap.y, lp.z});
        lastParent_ = n->parent();
    }
    lastRef_ = ref;
    hasRef_ = true;
    carryRef_ = false;
}

void RectTransform::setAnchoredPosition(Vec2 p) { moveKeepingAnchoredPosition(p, parentRect()); }

void RectTransform::setAnchorMin(Vec2 v) { setAnchors(v, anchorMax_); }
void RectTransform::setAnchorMax(Vec2 v) { setAnchors(anchorMin_, v); }

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    const Rect pr = parentRect();
    // Must be read before the anchors change, because anchoredPosition() computes with the current
    // ones.
    const Vec2 ap = anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    moveKeepingAnchoredPosition(ap, pr);
}

void RectTransform::setPivot(Vec2 v) {
    const Rect pr = parentRect();
    const Vec2 ap = anchoredPosition();
    pivot_ = v;
    moveKeepingAnchoredPosition(ap, pr);
}

void RectTransform::setSize(Vec2 size) {
    const Rect pr = parentRect();
    // Solves rectIn for the delta, so it may be negative: width 300 with anchors 0 to 1 in a
    // parent 800 wide stores -500.
    sizeDelta_ = {size.x - (anchorMax_.x - anchorMin_.x) * pr.w, size.y - (anchorMax_.y - anchorMin_.y) * pr.h};
}

void RectTransform::stretchToParent() {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    moveKeepingAnchoredPosition({0, 0}, parentRect());
}

void RectTransform::worldCorners(Vec3 out[4]) const {
    const Rect r = rect();
    const Affine m = node() ? node()->worldMatrix() : Affine{};
    out[0] = m.apply({r.x, r.y, 0});
    out[1] = m.apply({r.x, r.y + r.h, 0});
    out[2] = m.apply({r.x + r.w, r.y + r.h, 0});
    out[3] = m.apply({r.x + r.w, r.y, 0});
}

Rect RectTransform::worldRect() const {
    Vec3 c[4];
    worldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::containsWorldPoint(Vec2 p) const {
    const Affine inv = (node() ? node()->worldMatrix() : Affine{}).inverse();
    return rect().contains(inv.apply(Vec3{p}).xy());
}

void RectTransform::syncToParent(const Rect& pr) {
    Node* n = node();
    if (!n) return;
    const Vec2 ref = anchorRef(pr);
    // Under a new parent without a carry, the old reference means nothing, so the local position
    // is left alone and only the reference is renewed. Otherwise the node follows: if it moves
    // from 400 to 500, the node moves by 100.
    if (hasRef_ && (lastParent_ == n->parent() || carryRef_)) {
        const Vec2 d = ref - lastRef_;
        if (d.x != 0 || d.y != 0) n->setLocalPosition(n->localPosition() + Vec3{d.x, d.y, 0});
    }
    lastRef_ = ref;
    lastParent_ = n->parent();
    hasRef_ = true;
    carryRef_ = false;
}

namespace {
void layoutNode(Node* n, const Rect& parentRect) {
    Rect mine{};
    if (auto* rt = n->getComponent<RectTransform>()) {
        rt->syncToParent(parentRect);
        mine = rt->rectIn(parentRect);
    }
    // A node without a RectTransform passes an empty rectangle down, matching what parentRect()
    // returns for its children.
    for (const auto& c : n->children()) layoutNode(c.get(), mine);
}
}  // namespace

void RectTransform::layoutTree(Node* root) {
    if (!root) return;
    Rect pr{};
    if (Node* p = root->parent())
        if (auto* prt = p->getComponent<RectTransform>()) pr = prt->rect();
    layoutNode(root, pr);
}

}  // namespace nv
