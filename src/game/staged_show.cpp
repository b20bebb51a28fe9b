#include "game/staged_show.hpp"

#include <algorithm>

#include "engine/core/camera.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/particle_system.hpp"
#include "field/ad_ballscript.hpp"
#include "field/ad_box_script.hpp"
#include "field/shoot_sc.hpp"

namespace nv {

StagedShow::StagedShow(const StagedShow& o)
    : SceneInstance(o), adBrickTemplate(o.adBrickTemplate), brickCell(o.brickCell), burst(o.burst), camera(o.camera),
      fieldHalfWidth(o.fieldHalfWidth), viewCentreY(o.viewCentreY), brickHealth(o.brickHealth), ballCount(o.ballCount),
      launchDelay(o.launchDelay), replayDelay(o.replayDelay) {}

void StagedShow::start() {
    if (camera) designHalfHeight_ = camera->orthographicSize;
    fitView();
    startRoutine(play());
}

void StagedShow::update() {
    const Screen& now = world().screen;
    if (now.width != fittedWidth_ || now.height != fittedHeight_) fitView();
}

void StagedShow::fitView() {
    // No panels here: the field sits in the middle. The camera's size is a half height, so a screen
    // narrower than the field's shape gets a taller view instead of cut-off walls.
    if (!camera) return;
    const Vec3 at = camera->node()->position();
    camera->node()->setPosition({at.x, viewCentreY, at.z});
    const float aspect = world().screen.aspect();
    if (aspect > 0) camera->orthographicSize = std::max(designHalfHeight_, fieldHalfWidth / aspect);
    fittedWidth_ = world().screen.width;
    fittedHeight_ = world().screen.height;
}

void StagedShow::layBrick() {
    if (Node* old = brick_.get()) world().destroyImmediate(old);
    brick_ = {};
    Node* tpl = adBrickTemplate.get();
    Node* cell = brickCell.get();
    if (!tpl || !cell) {
        logWarning("the staged show has no ad brick or no cell to lay it in");
        return;
    }
    Node* brick = world().instantiate(*tpl, cell, cell->position());
    if (auto* ad = brick->getComponent<adBoxScript>()) {
        ad->health = brickHealth;
        ad->adParticle = burst;
    }
    brick->setActive(true);
    brick_ = brick;
}

Routine StagedShow::play() {
    for (;;) {
        layBrick();
        if (ShootSc* shoot = ShootSc::instance) {
            shoot->ballshootCount = ballCount;
            shoot->resetShootSc();
        }
        co_await wait(launchDelay);
        ShootSc* shoot = ShootSc::instance;
        if (!shoot) co_return;
        shoot->launchBalls2({0, 1});
        // Waypoint balls never reach the floor, so the launcher never says the volley is over: the show ends
        // with the burst, or when the last ball has had time to run every waypoint.
        const double giveUp = world().time.time +
                              adBallscript::kStepSeconds * static_cast<double>(shoot->Waypoints3.size() + ballCount) +
                              1.0;
        co_await until([this, giveUp] {
            Node* b = brick_.get();
            return !b || !b->activeSelf() || world().time.time >= giveUp;
        });
        ++showsEnded;
        co_await wait(replayDelay);
    }
}

}  // namespace nv
