/*
 * Stops a ball that is inside the tile and pushes it upward at a random slant, and switches the
 * tile off once it meets the base wall.
 */
#include "field/firlatici_script.hpp"

#include "engine/core/collider_2d.hpp"
#include "engine/core/node.hpp"
#include "engine/core/random.hpp"
#include "engine/core/rigidbody_2d.hpp"
#include "field/shoot_sc.hpp"

namespace nv {

void firlaticiScript::onTriggerStay(Collider2D* other) {
    Node* n = other ? other->node() : nullptr;
    if (!n) return;
    if (n->compareTag("ball")) {
        touched = true;
        auto* rb = n->getComponent<Rigidbody2D>();
        if (!rb) return;
        // Cleared first, because the force adds to whatever velocity the ball still has and would
        // otherwise bend the throw.
        rb->setVelocity({0, 0});
        const float r = random().range(-1.0f, 1.0f);
        const Vec2 d{r, 1};
        rb->addForce(ShootSc::instance ? ShootSc::instance->pushAlong(d) : d.normalized() * kPush, ForceMode::Force);
    } else if (n->compareTag("baseWall")) {
        node()->setActive(false);
    }
}

}  // namespace nv
