/*
 * Each frame with a touch, update() turns the finger's position into an angle and a direction, and
 * drawLaser() casts a ball-sized circle along it. The cast leaves its contact, distance, bounce
 * and launcher tile in members that temas_noktasindan_kir() and showPreview() then read, so the
 * cast has to run before them. A release inside the aiming area passes the same direction to the
 * launcher. previewAlong() answers from the same cast without changing any of that state.
 */
#include "field/aiming.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/bounce_angle.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/collider_2d.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/renderable.hpp"
#include "engine/gfx/selectable.hpp"
#include "engine/gfx/tiled_sprite.hpp"
#include "engine/gfx/ui_raycaster.hpp"
#include "field/ball_script.hpp"
#include "field/shoot_sc.hpp"

namespace nv {

// Copies settings and scene references only. Touch state, the last cast and canTouch start fresh,
// and start() works out the ball scale and ekranOrani again, so a new setting has to be added to
// this list by hand.
Aiming::Aiming(const Aiming& o)
    : SceneInstance(o), dotTilling(o.dotTilling), aimParent(o.aimParent), newParent(o.newParent), maxBall(o.maxBall),
      toplarArasiMesafe(o.toplarArasiMesafe), ustCizgi(o.ustCizgi), altCizgi(o.altCizgi),
      laserDistance(o.laserDistance), shootsc(o.shootsc), maxAnglePossible(o.maxAnglePossible), maxAngle(o.maxAngle),
      stopAtTriggers(o.stopAtTriggers), launcherMark(o.launcherMark) {}

void Aiming::start() {
    if (shootsc && !shootsc->ballList.empty())
        if (Node* first = shootsc->ballList.front().get()) maxBallScale = first->localScale().x;
    if (Node* g = maxBall.get()) g->setLocalScale({maxBallScale, maxBallScale, 0});
    setCanTouch();
    if (Node* p = node()->parent()) ekranOrani = p->localScale().x / 20.0f;
}

void Aiming::setCanTouch() { startRoutine(enableTouch()); }

Routine Aiming::enableTouch() {
    co_await wait(0.5f);
    canTouch = true;
}

// Depends on start() having set maxBallScale and ekranOrani. With ball scale 1 and parent scale
// 20, ekranOrani is 1 and the radius is 1 / 10 * 20 = 2.
float Aiming::castRadius() const {
    const float parentScale = node()->parent() ? node()->parent()->localScale().x : 20.0f;
    return maxBallScale / 10.0f * parentScale / ekranOrani / ekranOrani;
}

// Only the topmost renderable counts: a picture without a handler lying over a button makes this
// false.
bool Aiming::onControl(Vec2 screen) const {
    Renderable* top = UiRaycaster::topmost(world(), screen);
    return top && Selectable::handlerFor(top->node());
}

// Reads the tile left by the last cast, so it must follow drawLaser() in a frame that aims. Hiding
// switches off all four parts, the launcher mark included.
void Aiming::showPreview(bool shown) {
    const bool atLauncher = shown && static_cast<bool>(stoppedAt_);
    if (Node* n = aimParent.get()) n->setActive(shown);
    if (Node* n = maxBall.get()) n->setActive(shown);
    // Against a launcher tile the balls go where it throws them: no bounce to show, the tile is marked.
    if (Node* n = newParent.get()) n->setActive(shown && !atLauncher);
    if (Node* n = launcherMark.get()) n->setActive(atLauncher);
}

void Aiming::update() {
    Input& in = input();
    if (in.touchCount() < 1) return;
    // Followed in every frame, also while aiming is blocked, so a finger that went down on a button
    // during a volley never launches when it comes up after the volley.
    const Touch first = in.getTouch(0);
    // Cleared on every new press first, so a finger id used again after a press on a button is not
    // still taken for that press.
    if (first.phase == TouchPhase::Began) controlFinger_.reset();
    if (first.phase == TouchPhase::Began && onControl(first.position)) controlFinger_ = first.fingerId;
    // Taken before the reset below, so the release frame itself still counts as the button's and
    // cannot launch.
    const bool onButton = controlFinger_ == first.fingerId;
    if (onButton && (first.phase == TouchPhase::Ended || first.phase == TouchPhase::Canceled)) controlFinger_.reset();
    if (!shootsc || !shootsc->canShoot || time().timeScale == 0 || !canTouch || shootsc->levelStatus().isgameend)
        return;
    Camera* cam = world().mainCamera;
    if (!cam) return;
    touch = first;
    if (onButton) {
        touching = false;
        showPreview(false);
        return;
    }
    const Vec3 w = cam->screenToWorldPoint({touch.position.x, touch.position.y, 0});
    touchPosition = {w.x, w.y, 0};
    const Vec3 launch = node()->position();
    relativePos = {touchPosition.x - launch.x, touchPosition.y - launch.y};

    const Vec2 upAxis = node()->up();
    const float lengths = relativePos.length() * upAxis.length();
    float unsignedAngle = 0;
    // A finger right on the launcher has no direction and counts as angle 0, which avoids a
    // division by zero. The clamp keeps rounding from pushing the cosine outside the range acos
    // accepts.
    if (lengths >= 1e-15f)
        unsignedAngle = std::acos(std::clamp(relativePos.dot(upAxis) / lengths, -1.0f, 1.0f)) * kRad2Deg;
    angle = unsignedAngle;

    // The aiming area is the field itself: below its floor line sit the buttons.
    const float t = touchPosition.y;
    // Without a line node the limit is so far away that this side of the field is open.
    const float T = ustCizgi ? ustCizgi->position().y : 1e9f;
    const float B = altCizgi ? altCizgi->position().y : -1e9f;
    const bool inField = t < T && t > B;
    // Two limits work together. With the defaults, a finger 90 degrees to the right is within 93
    // and still aims, but its angle is held at -85; at 95 degrees nothing is shown and a release
    // launches nothing.
    touching = inField && unsignedAngle <= maxAngle;
    if (inField) {
        if (touchPosition.x > launch.x) angle = -angle;
        if (std::fabs(angle) < maxAnglePossible) {
            // Here the vector is as long as the finger is far away, while the held angle below
            // gives a unit vector, so only its direction carries meaning. drawLaser() normalizes
            // it for that reason.
            directLaser = {relativePos.x, relativePos.y, 0};
        } else {
            angle = angle > 0 ? maxAnglePossible : -maxAnglePossible;
            const Vec2 d = Vec2{0, 1}.rotated(angle);
            directLaser = {d.x, d.y, 0};
        }
        // This frame's cast first, so the line, the ghost and the bounce show where a release now goes.
        if (unsignedAngle <= maxAngle) {
            drawLaser();
            temas_noktasindan_kir();
        }
    }
    if (touch.phase == TouchPhase::Ended && touching) {
        showPreview(false);
        // The launcher asks for the in-flight panel itself once the volley leaves.
        shootsc->launchBalls({directLaser.x, directLaser.y});
        // Cleared after the launch so that the showPreview() call at the end keeps the preview
        // hidden.
        touching = false;
    }
    Node* mark = newParent.get();
    Node* ghost = maxBall.get();
    if (mark && ghost) {
        mark->setPosition(ghost->position());
        if (reflectVector.lengthSq() > 0) mark->setUp(reflectVector);
    }
    if (Node* p = aimParent.get()) p->setLocalRotation(angle);
    showPreview(touching && shootsc->canShoot);
}

std::optional<CircleCastHit2D> Aiming::castAlong(Vec2 direction) const {
    PhysicsSystem* physics = PhysicsSystem::of(world());
    if (!physics) return std::nullopt;
    return physics->circleCast(node()->position().xy(), castRadius(), direction, laserDistance, 1u, stopAtTriggers);
}

// Mirrors the direction on the face, then lifts results that are too flat, using the balls' own
// limit. For direction (0.6, 0.8) and normal (-1, 0) the dot product is -0.6, which gives (-0.6,
// 0.8).
Vec2 Aiming::bounceOf(Vec2 direction, Vec2 normal) {
    const Vec2 mirrored = (direction - normal * (2.0f * direction.dot(normal))).normalized();
    return keepOffHorizontal(mirrored, normal, ballScript::kMinBounceDegrees);
}

std::optional<AimPreview> Aiming::previewAlong(Vec2 direction) const {
    const Vec2 dir = direction.normalized();
    const std::optional<CircleCastHit2D> h = castAlong(dir);
    if (!h) return std::nullopt;
    // A launcher tile ends the line without a bounce mark, as drawn.
    const bool atLauncher = h->collider && h->collider->isTrigger();
    return AimPreview{h->centroid, atLauncher ? Vec2{} : bounceOf(dir, h->normal), h->normal, h->collider};
}

void Aiming::drawLaser() {
    if (!PhysicsSystem::of(world())) return;
    const Vec3 launch = node()->position();
    const Vec2 dir = Vec2{directLaser.x, directLaser.y}.normalized();
    hit = castAlong(dir);
    // With no contact only hit becomes empty; distance, bounce, tile and node positions keep the
    // values of the last cast that touched something.
    if (!hit) return;
    hitposition = {hit->centroid.x, hit->centroid.y, 0};
    distance = (hit->centroid - launch.xy()).length();
    if (Node* m = newParent.get()) m->setPosition(hitposition);
    if (Node* g = maxBall.get()) g->setPosition(hitposition);
    Node* tile = hit->collider && hit->collider->isTrigger() ? hit->collider->node() : nullptr;
    stoppedAt_ = tile;
    if (Node* m = launcherMark.get(); m && tile) m->setPosition(tile->position());
    reflectVector = bounceOf(dir, hit->normal);
}

void Aiming::temas_noktasindan_kir() {
    if (!dotTilling) return;
    const float parentScale = node()->parent() ? node()->parent()->localScale().x : 20.0f;
    // Whole dots only. A distance of 17 with spacing 0.16 and parent scale 20 gives 5.3, so 5
    // dots: the strip is 0.8 long and sits 0.4 up, half its length.
    const int n = static_cast<int>(distance / toplarArasiMesafe / parentScale);
    dotTilling->size = {0.16f, static_cast<float>(n) * 0.16f};
    dotTilling->node()->setLocalPosition({0, static_cast<float>(n) * 0.08f, 0});
}

}  // namespace nv
