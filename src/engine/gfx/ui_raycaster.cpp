#include "engine/gfx/ui_raycaster.hpp"

#include <array>

#include "engine/core/node_ref.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/canvas.hpp"
#include "engine/gfx/ui_walk.hpp"

namespace nv {

namespace {
// An image without a layout rectangle is drawn (and hit) at this size, centred.
constexpr float kDefaultImageSize = 100.0f;

struct CachedHit {
    const World* world = nullptr;
    uint64_t frame = 0;
    Vec2 point{};
    Handle<Renderable> hit;
    bool empty = true;  // the answer was "nothing"
};
// A few touches may begin in one frame; one slot each.
std::array<CachedHit, 4> gCache;
size_t gNextSlot = 0;

bool hits(const UiVisit& v, Vec2 p) {
    if (v.clip && !v.clip->contains(p)) return false;
    const Rect r =
        v.hasRect ? v.rect
                  : Rect{-kDefaultImageSize * 0.5f, -kDefaultImageSize * 0.5f, kDefaultImageSize, kDefaultImageSize};
    if (r.w <= 0 || r.h <= 0) return false;
    const Vec2 local = v.toScreen.inverse().apply(Vec3{p}).xy();
    return r.contains(local);
}

// Kept between calls (they never nest), with room made at start-up: a touch asks nothing of the heap.
std::vector<Canvas*> canvases = [] {
    std::vector<Canvas*> v;
    v.reserve(Canvas::kExpectedCanvases);
    return v;
}();
}  // namespace

Renderable* UiRaycaster::topmostNow(World& world, Vec2 p) {
    canvases.clear();
    Canvas::collect(world, canvases);
    Renderable* top = nullptr;
    for (Canvas* c : canvases)
        walkCanvas(*c, [&](const UiVisit& v) {
            if (v.graphic->isRaycastTarget() && hits(v, p)) top = v.graphic;
        });
    return top;
}

Renderable* UiRaycaster::topmost(World& world, Vec2 p) {
    for (const CachedHit& c : gCache)
        if (c.world == &world && c.frame == world.time.frameCount && c.point == p)
            return c.empty ? nullptr : c.hit.get();
    Renderable* r = topmostNow(world, p);
    CachedHit& slot = gCache[gNextSlot++ % gCache.size()];
    slot.world = &world;
    slot.frame = world.time.frameCount;
    slot.point = p;
    slot.hit = Handle<Renderable>(r);
    slot.empty = r == nullptr;
    return r;
}

void UiRaycaster::forget() {
    for (CachedHit& c : gCache) c = CachedHit{};
}

bool UiRaycaster::isUnder(const Node* node, const Node* ancestor) {
    for (const Node* n = node; n; n = n->parent())
        if (n == ancestor) return true;
    return false;
}

}  // namespace nv
