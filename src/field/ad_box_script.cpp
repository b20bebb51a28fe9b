#include "field/ad_box_script.hpp"

#include "engine/core/world.hpp"
#include "engine/gfx/particle_system.hpp"
#include "field/boxes_script.hpp"
#include "field/shoot_sc.hpp"

namespace nv {

void adBoxScript::onCollisionEnter(const Collision& c) {
    if (!c.node || !c.node->compareTag("ball")) return;
    hitFunc();
    // The ball goes into the brick and never reaches the floor.
    c.node->setActive(false);
    if (boxessc) boxessc->collusingSound();
}

void adBoxScript::broken() {
    if (ParticleSystem* burst = adParticle.get()) {
        burst->node()->setPosition(node()->position());
        burst->play();
    }
    if (ShootSc::instance) ShootSc::instance->stopMove();
    node()->setActive(false);
}

}  // namespace nv
