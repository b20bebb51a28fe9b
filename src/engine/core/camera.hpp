#pragma once
// The world camera: an orthographic view whose centre is its node's position.
// Pure maths over the world's screen size, so game logic and its tests project
// between world and screen without any video.
#include "engine/core/behaviour.hpp"
#include "engine/core/math_types.hpp"
#include "engine/core/node.hpp"

namespace nv {

struct Screen;

/// An orthographic camera. Screen points are pixels with the origin at the
/// bottom-left corner; viewport points run from (0, 0) bottom-left to (1, 1)
/// top-right; z of a screen or viewport point is the depth in front of the camera.
/// The view is upright: the node's rotation and scale are not used.
class Camera : public BehaviourOf<Camera> {
public:
    Camera() = default;
    explicit Camera(float orthographicSize) : orthographicSize(orthographicSize) {}

    /// Half the visible world height.
    float orthographicSize = 5.0f;

    /// Registers as the world's main camera when none is set.
    void onEnable() override;
    /// Clears the world's main camera slot when it holds this camera.
    void onDisable() override;

    /// The screen point (pixels, origin bottom-left) of a world point; z = world z minus the camera's z.
    Vec3 worldToScreenPoint(Vec3 world) const;
    /// The world point under a screen point; z = the camera's z plus the point's z.
    Vec3 screenToWorldPoint(Vec3 screen) const;
    /// The viewport point (0..1 across the view) of a world point.
    Vec3 worldToViewportPoint(Vec3 world) const;
    /// The world point at a viewport point.
    Vec3 viewportToWorldPoint(Vec3 viewport) const;
    Vec3 screenToViewportPoint(Vec3 screen) const;
    Vec3 viewportToScreenPoint(Vec3 viewport) const;

    /// Screen pixels per world unit at the current screen size.
    float pixelsPerUnit() const;
    /// Half the visible world width (orthographicSize times the screen's aspect).
    float halfWidth() const;
    /// The world -> screen-pixel transform (origin bottom-left, y up) used for drawing.
    Affine worldToScreenMatrix() const;
    /// The screen this camera projects onto (the world's; 1080 x 1920 while detached).
    Screen screen() const;

    /// The same projections for an explicit view, for code that has no camera object.
    static Vec3 worldToScreen(Vec3 world, Vec3 centre, float orthographicSize, int width, int height);
    static Vec3 screenToWorld(Vec3 screen, Vec3 centre, float orthographicSize, int width, int height);

private:
    Vec3 centre() const;
};

}  // namespace nv
