/*
 * Converts points between world units, screen pixels and viewport fractions for an upright
 * orthographic view. The member conversions read the screen and the node's position afresh on each
 * call, then use two static functions that undo each other; going between world and viewport
 * passes through pixels. Enabling and disabling the camera fills and clears the world's main
 * camera slot.
 */
#include "engine/core/camera.hpp"

#include "engine/core/world.hpp"

namespace nv {

namespace {
// A degenerate size or screen would divide by zero; these keep projections finite.
constexpr float kMinOrthographicSize = 1e-6f;
constexpr int kMinPixels = 1;
}  // namespace

void Camera::onEnable() {
    // A camera enabled while the slot is taken is not remembered: when the holder leaves, nothing
    // here offers the slot to it.
    if (!world().mainCamera) world().mainCamera = this;
}

void Camera::onDisable() {
    if (world().mainCamera == this) world().mainCamera = nullptr;
}

Screen Camera::screen() const {
    const Node* n = node();
    return n && n->world() ? n->world()->screen : Screen{};
}

Vec3 Camera::centre() const { return node() ? node()->position() : Vec3{}; }

Vec3 Camera::worldToScreen(Vec3 world, Vec3 c, float size, int width, int height) {
    const float h = static_cast<float>(std::max(height, kMinPixels));
    const float w = static_cast<float>(std::max(width, kMinPixels));
    // The screen height spans twice the size: 1920 pixels at size 5 give 192 pixels per unit, so
    // on a 1080-wide screen a point one unit right of the centre lands at x = 540 + 192 = 732.
    const float ppu = h / (2.0f * std::max(size, kMinOrthographicSize));
    return {(world.x - c.x) * ppu + w * 0.5f, (world.y - c.y) * ppu + h * 0.5f, world.z - c.z};
}

Vec3 Camera::screenToWorld(Vec3 screen, Vec3 c, float size, int width, int height) {
    const float h = static_cast<float>(std::max(height, kMinPixels));
    const float w = static_cast<float>(std::max(width, kMinPixels));
    // Uses the same clamps as worldToScreen, so that a round trip returns the starting point apart
    // from rounding.
    const float upp = 2.0f * std::max(size, kMinOrthographicSize) / h;
    return {(screen.x - w * 0.5f) * upp + c.x, (screen.y - h * 0.5f) * upp + c.y, c.z + screen.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const Screen s = screen();
    return worldToScreen(world, centre(), orthographicSize, s.width, s.height);
}

Vec3 Camera::screenToWorldPoint(Vec3 p) const {
    const Screen s = screen();
    return screenToWorld(p, centre(), orthographicSize, s.width, s.height);
}

Vec3 Camera::screenToViewportPoint(Vec3 p) const {
    const Screen s = screen();
    return {p.x / static_cast<float>(std::max(s.width, kMinPixels)),
            p.y / static_cast<float>(std::max(s.height, kMinPixels)), p.z};
}

Vec3 Camera::viewportToScreenPoint(Vec3 v) const {
    const Screen s = screen();
    return {v.x * static_cast<float>(s.width), v.y * static_cast<float>(s.height), v.z};
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const { return screenToViewportPoint(worldToScreenPoint(world)); }

Vec3 Camera::viewportToWorldPoint(Vec3 viewport) const { return screenToWorldPoint(viewportToScreenPoint(viewport)); }

float Camera::pixelsPerUnit() const {
    const Screen s = screen();
    return static_cast<float>(std::max(s.height, kMinPixels)) /
           (2.0f * std::max(orthographicSize, kMinOrthographicSize));
}

float Camera::halfWidth() const { return orthographicSize * screen().aspect(); }

Affine Camera::worldToScreenMatrix() const {
    const Screen s = screen();
    const float ppu = pixelsPerUnit();
    const Vec3 c = centre();
    Affine m;
    m.a = ppu;
    m.d = ppu;
    // The centre is scaled as well because the matrix scales a point before shifting it: (x - c.x)
    // * ppu multiplied out.
    m.tx = -c.x * ppu + static_cast<float>(s.width) * 0.5f;
    m.ty = -c.y * ppu + static_cast<float>(s.height) * 0.5f;
    m.tz = -c.z;
    return m;
}

}  // namespace nv
