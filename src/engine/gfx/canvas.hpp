#pragma once
// A screen-space interface root. Its node is kept at the screen's centre and
// scaled so one canvas unit is one pixel of the 1080 x 1920 reference screen,
// matched to the real screen's width, height or a blend (like a phone UI's
// "scale with screen size"). World positions of nodes under it are therefore
// screen pixels (origin bottom-left), which is how the game places interface
// objects at screen points.
#include <vector>

#include "engine/core/rect_transform.hpp"
#include "engine/gfx/renderable.hpp"

namespace nv {

class World;

class Canvas : public BehaviourOf<Canvas, Renderable> {
public:
    Canvas() = default;
    explicit Canvas(int order) { sortingOrder = order; }
    Canvas(const Canvas& o);

    /// The design resolution in canvas units.
    Vec2 referenceResolution{1080, 1920};
    /// 0 matches the screen's width (default: a portrait layout always fits across), 1 its height,
    /// in between blends the two logarithmically. `sortingOrder` orders canvases (higher on top).
    float matchWidthOrHeight = 0.0f;
    /// Scales by the smaller of width and height instead, so the whole reference fits any screen
    /// (a wide tablet gets the phone's layout, not a bigger one that crowds the field).
    bool expand = false;

    /// Screen pixels per canvas unit for the current screen.
    float scaleFactor() const;
    /// The canvas size in canvas units (the screen divided by the scale factor).
    Vec2 size() const;
    /// Places and scales the node for the current screen and re-lays out the tree when the size changed.
    void refresh();
    /// A screen point (pixels) in canvas units relative to the canvas's bottom-left corner, and back.
    Vec2 screenToCanvas(Vec2 screen) const;
    Vec2 canvasToScreen(Vec2 canvas) const;

    void awake() override;
    void onDestroy() override;
    void onEnable() override { refresh(); }
    /// Refreshes and lays out the whole tree, so positions read by game code follow parent changes without drawing.
    void update() override;
    void emit(DrawContext&) override {}
    Canvas* asCanvas() override { return this; }

    /// The enabled canvases of every loaded scene, in drawing order (sorting order, then hierarchy).
    static void collect(World& world, std::vector<Canvas*>& out);
    /// Canvases the screens have at once, and then some: room made ahead for collect's lists.
    static constexpr size_t kExpectedCanvases = 64;

private:
    int lastWidth_ = -1, lastHeight_ = -1;
};

/// Clips the drawing and the touches of its node's descendants to its rectangle (a scroll view's viewport).
class RectMask : public BehaviourOf<RectMask> {};

}  // namespace nv
