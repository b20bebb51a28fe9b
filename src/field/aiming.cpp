#include "field/aiming.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/camera.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/tiled_sprite.hpp"
#include "field/shoot_sc.hpp"

namespace nv {

Aiming::Aiming(const Aiming& o)
    : SceneInstance(o), dotTilling(o.dotTilling), aimParent(o.aimParent), newParent(o.newParent), maxBall(o.maxBall),
      toplarArasiMesafe(o.toplarArasiMesafe), ustCizgi(o.ustCizgi), altCizgi(o.altCizgi),
      laserDistance(o.laserDistance), shootsc(o.shootsc), maxAnglePossible(o.maxAnglePossible), maxAngle(o.maxAngle) {}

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

float Aiming::castRadius() const {
    const float parentScale = node()->parent() ? node()->parent()->localScale().x : 20.0f;
    return maxBallScale / 10.0f * parentScale / ekranOrani / ekranOrani;
}

void Aiming::update() {
    Input& in = input();
    if (in.touchCount() < 1 || !shootsc || !shootsc->canShoot || time().timeScale == 0 || !canTouch ||
        shootsc->levelStatus().isgameend)
        return;
    Camera* cam = world().mainCamera;
    if (!cam) return;
    touch = in.getTouch(0);
    const Vec3 w = cam->screenToWorldPoint({touch.position.x, touch.position.y, 0});
    touchPosition = {w.x, w.y, 0};
    const Vec3 launch = node()->position();
    relativePos = {touchPosition.x - launch.x, touchPosition.y - launch.y};

    const Vec2 upAxis = node()->up();
    const float lengths = relativePos.length() * upAxis.length();
    float unsignedAngle = 0;
    if (lengths >= 1e-15f)
        unsignedAngle = std::acos(std::clamp(relativePos.dot(upAxis) / lengths, -1.0f, 1.0f)) * kRad2Deg;
    angle = unsignedAngle;

    const float t = touchPosition.y;
    const float T = ustCizgi ? ustCizgi->position().y : 1e9f;
    const float B = altCizgi ? altCizgi->position().y : -1e9f;
    touching = t < T && t > B + B / 10.0f && unsignedAngle <= maxAngle;
    if (t < T && t > B + B / 7.0f) {
        if (touchPosition.x > launch.x) angle = -angle;
        if (std::fabs(angle) < maxAnglePossible) {
            directLaser = {relativePos.x, relativePos.y, 0};
        } else {
            angle = angle > 0 ? maxAnglePossible : -maxAnglePossible;
            const Vec2 d = Vec2{0, 1}.rotated(angle);
            directLaser = {d.x, d.y, 0};
        }
        if (unsignedAngle <= maxAngle) {
            temas_noktasindan_kir();
            drawLaser();
        }
    }
    if (touch.phase == TouchPhase::Ended && touching) {
        for (const NodeRef* r : {&aimParent, &newParent, &maxBall})
            if (Node* n = r->get()) n->setActive(false);
        // The launcher asks for the in-flight panel itself once the volley leaves.
        shootsc->launchBalls({directLaser.x, directLaser.y});
        touching = false;
    }
    Node* mark = newParent.get();
    Node* ghost = maxBall.get();
    if (mark && ghost) {
        mark->setPosition(ghost->position());
        if (reflectVector.lengthSq() > 0) mark->setUp(reflectVector);
    }
    if (Node* p = aimParent.get()) p->setLocalRotation(angle);
    const bool show = touching && shootsc->canShoot;
    for (const NodeRef* r : {&aimParent, &newParent, &maxBall})
        if (Node* n = r->get()) n->setActive(show);
}

std::optional<CircleCastHit2D> Aiming::castAlong(Vec2 direction) const {
    PhysicsSystem* physics = PhysicsSystem::of(world());
    if (!physics) return std::nullopt;
    return physics->circleCast(node()->position().xy(), castRadius(), direction, laserDistance, 1u);
}

Vec2 Aiming::bounceOf(Vec2 incoming, Vec2 normal) {
    return (incoming - normal * (2.0f * incoming.dot(normal))).normalized();
}

std::optional<AimPreview> Aiming::previewAlong(Vec2 direction) const {
    const std::optional<CircleCastHit2D> h = castAlong(direction);
    if (!h) return std::nullopt;
    return AimPreview{h->centroid, bounceOf(direction.normalized(), h->normal), h->normal, h->collider};
}

void Aiming::drawLaser() {
    if (!PhysicsSystem::of(world())) return;
    hit = castAlong({directLaser.x, directLaser.y});
    if (!hit) return;
    const Vec3 launch = node()->position();
    if (Node* m = newParent.get()) m->setPosition(hitposition);
    if (Node* g = maxBall.get()) g->setPosition(hitposition);
    hitposition = {hit->centroid.x, hit->centroid.y, 0};
    distance = (hit->centroid - launch.xy()).length();
    const Vec2 v = aimParent ? aimParent->up() : Vec2{0, 1};
    reflectVector = bounceOf(v, hit->normal);
}

void Aiming::temas_noktasindan_kir() {
    if (!dotTilling) return;
    const float parentScale = node()->parent() ? node()->parent()->localScale().x : 20.0f;
    const int n = static_cast<int>(distance / toplarArasiMesafe / parentScale);
    dotTilling->size = {0.16f, static_cast<float>(n) * 0.16f};
    dotTilling->node()->setLocalPosition({0, static_cast<float>(n) * 0.08f, 0});
}

}  // namespace nv
