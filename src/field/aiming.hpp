#pragma once
// Turns the first finger into a launch direction, shows the dotted preview
// with the ghost ball and the bounce mark, and launches on release.
#include <cstdint>
#include <optional>

#include "engine/core/input.hpp"
#include "engine/core/math_types.hpp"
#include "engine/core/node_ref.hpp"
#include "engine/core/physics_system.hpp"
#include "engine/core/scene_instance.hpp"

namespace nv {

class TiledSprite;
class ShootSc;
class Collider2D;

/// What the preview shows for one aim: the ghost ball where the first contact is, and the
/// bounce mark's direction there.
struct AimPreview {
    Vec2 contact;                         ///< the ghost ball's centre
    Vec2 bounce;                          ///< unit direction of the bounce mark; zero when it has none
    Vec2 normal;                          ///< the face touched, pointing out of it
    const Collider2D* touched = nullptr;  ///< what the ghost ball touches
};

class Aiming : public SceneInstance<Aiming> {
public:
    TiledSprite* dotTilling = nullptr;
    NodeRef aimParent;
    NodeRef newParent;
    NodeRef maxBall;
    float toplarArasiMesafe = 0.16f;
    float ekranOrani = 1;
    Vec3 hitposition{0, 0, 0};
    Vec3 directLaser{0, 1, 0};
    NodeRef ustCizgi;
    NodeRef altCizgi;
    Touch touch;
    Vec3 touchPosition;
    Vec2 relativePos;
    float maxBallScale = 1;
    float laserDistance = 300.4f;
    Vec2 reflectVector;
    float distance = 0;
    float angle = 0;
    std::optional<CircleCastHit2D> hit;
    ShootSc* shootsc = nullptr;
    bool touching = false;
    float maxAnglePossible = 85;
    float maxAngle = 93;
    bool canTouch = false;
    /// Trigger layers that end the preview where a ball would enter them: the launcher tiles, which
    /// throw a ball somewhere the line cannot show.
    uint32_t stopAtTriggers = 0;
    /// Drawn over the launcher tile that ends the preview.
    NodeRef launcherMark;

    Aiming() = default;
    Aiming(const Aiming& o);

    void start() override;
    void update() override;

    /// Enables touches 0.5 s of game time from now.
    void setCanTouch();
    /// The radius of the preview's cast: the ball's collider radius in world units.
    float castRadius() const;
    /// The preview a steady finger along `direction` shows, through the same cast; none when it touches nothing.
    std::optional<AimPreview> previewAlong(Vec2 direction) const;

private:
    std::optional<CircleCastHit2D> castAlong(Vec2 direction) const;
    static Vec2 bounceOf(Vec2 incoming, Vec2 normal);
    Routine enableTouch();
    void temas_noktasindan_kir();
    void drawLaser();
    /// True when a touch at `screen` lands on an interface control.
    bool onControl(Vec2 screen) const;
    void showPreview(bool shown);

    std::optional<int> controlFinger_;  // a finger that went down on a control: it never aims
    NodeRef stoppedAt_;                 // the launcher tile the last cast ended on
};

}  // namespace nv
