/*
 * Keeps a canvas node fitted to the screen and lists a world's canvases in drawing order.
 * refresh() derives size, scale and position from the current screen, on waking, on enabling and
 * on each update. scaleFactor() is the one source of the ratio that size() and both point
 * conversions use. collect() walks the scene trees into a list shared between calls, sorts it and
 * copies the pointers out.
 */
#include "engine/gfx/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/world.hpp"
#include "engine/gfx/ui_raycaster.hpp"

namespace nv {

// The last seen screen size is not copied, so it starts at -1 and the copy's first refresh lays
// out its children.
Canvas::Canvas(const Canvas& o)
    : BehaviourOf<Canvas, Renderable>(o), referenceResolution(o.referenceResolution),
      matchWidthOrHeight(o.matchWidthOrHeight), expand(o.expand) {}

float Canvas::scaleFactor() const {
    const Node* n = node();
    const Screen s = n && n->world() ? n->world()->screen : Screen{};
    if (expand)
        return std::min(static_cast<float>(std::max(1, s.width)) / std::max(1.0f, referenceResolution.x),
                        static_cast<float>(std::max(1, s.height)) / std::max(1.0f, referenceResolution.y));
    // On a 1080 x 2400 screen with the default reference, lw is 0 and lh is log2(1.25): a match of
    // 0 gives 1, 1 gives 1.25, and 0.5 gives about 1.118, the geometric mean.
    const float lw = std::log2(std::max(1, s.width) / std::max(1.0f, referenceResolution.x));
    const float lh = std::log2(std::max(1, s.height) / std::max(1.0f, referenceResolution.y));
    return std::exp2(lerp(lw, lh, std::clamp(matchWidthOrHeight, 0.0f, 1.0f)));
}

Vec2 Canvas::size() const {
    const Node* n = node();
    const Screen s = n && n->world() ? n->world()->screen : Screen{};
    const float k = scaleFactor();
    return {static_cast<float>(s.width) / k, static_cast<float>(s.height) / k};
}

void Canvas::awake() {
    UiRaycaster::forget();
    RectTransform::of(node());
    refresh();
}

void Canvas::onDestroy() { UiRaycaster::forget(); }

void Canvas::refresh() {
    Node* n = node();
    if (!n || !n->world()) return;
    const Screen s = n->world()->screen;
    const float k = scaleFactor();
    auto* rt = RectTransform::of(n);
    const Vec2 sz = size();
    rt->setSizeDelta(sz);
    // The canvas ignores its parents: its world position is the screen's centre and its world scale k.
    Vec3 ps{1, 1, 1};
    // Dividing by the parent's scale cancels it; a parent squashed to zero cannot be cancelled, so
    // k is used as it is.
    if (Node* p = n->parent()) ps = p->lossyScale();
    n->setLocalScale({ps.x != 0 ? k / ps.x : k, ps.y != 0 ? k / ps.y : k, 1});
    n->setLocalRotation(0);
    n->setPosition({static_cast<float>(s.width) * 0.5f, static_cast<float>(s.height) * 0.5f, 0});
    if (s.width != lastWidth_ || s.height != lastHeight_) {
        lastWidth_ = s.width;
        lastHeight_ = s.height;
        for (const auto& c : n->children()) RectTransform::layoutTree(c.get());
    }
}

void Canvas::update() {
    refresh();
    if (Node* n = node())
        for (const auto& c : n->children()) RectTransform::layoutTree(c.get());
}

Vec2 Canvas::screenToCanvas(Vec2 p) const { return p / scaleFactor(); }
Vec2 Canvas::canvasToScreen(Vec2 p) const { return p * scaleFactor(); }

namespace {
struct Found {
    Canvas* canvas;
    int seq;
};
// Numbers canvases parent first, in child order. An inactive node hides its whole subtree, whereas
// a disabled canvas is merely passed over and the walk goes on into its children.
void findCanvases(Node* n, std::vector<Found>& out, int& seq) {
    if (!n->activeSelf()) return;
    for (const auto& b : n->behaviours())
        if (auto* r = dynamic_cast<Renderable*>(b.get()))
            if (Canvas* c = r->asCanvas(); c && c->enabled()) {
                out.push_back({c, seq++});
                return;  // a canvas's subtree belongs to it
            }
    for (const auto& c : n->children()) findCanvases(c.get(), out, seq);
}

// Kept between calls (a touch looks canvases up), with room made at start-up: it asks nothing of the heap in play.
std::vector<Found> found = [] {
    std::vector<Found> v;
    v.reserve(Canvas::kExpectedCanvases);
    return v;
}();

}  // namespace

void Canvas::collect(World& world, std::vector<Canvas*>& out) {
    out.clear();
    found.clear();
    int seq = 0;
    for (const auto& s : world.scenes().scenes())
        if (s->isLoaded() && s->root()->activeInHierarchy()) findCanvases(s->root(), found, seq);
    // Walked last, so among equal sorting orders the persistent scene's canvases come out on top.
    if (Scene* p = world.scenes().persistentScene()) findCanvases(p->root(), found, seq);
    // A handful of canvases: an insertion sort keeps equal orders in hierarchy order without stable_sort's buffer.
    for (size_t i = 1; i < found.size(); ++i)
        for (size_t j = i; j > 0 && found[j].canvas->sortingOrder < found[j - 1].canvas->sortingOrder; --j)
            std::swap(found[j], found[j - 1]);
    for (const auto& f : found) out.push_back(f.canvas);
}

}  // namespace nv
