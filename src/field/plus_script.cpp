#include "field/plus_script.hpp"

#include "engine/core/collider_2d.hpp"
#include "engine/core/node.hpp"
#include "field/shoot_sc.hpp"

namespace nv {

void plusScript::start() {
    if (node()->compareTag("9")) plusCount = 1;
    if (node()->compareTag("10")) plusCount = 2;
}

void plusScript::onTriggerEnter(Collider2D* other) {
    Node* n = other ? other->node() : nullptr;
    if (!n) return;
    if (n->compareTag("ball")) {
        if (ShootSc::instance) ShootSc::instance->ballshootCount += plusCount;
        node()->setActive(false);
    } else if (n->compareTag("baseWall")) {
        touched = true;
        node()->setActive(false);
    }
}

}  // namespace nv
