/*
 * Sums up the running field in one pass over its live brick list, weighing only active bricks
 * against the loss-line height, and returns the totals by value.
 */
#include "game/field_glance.hpp"

#include <algorithm>

#include "engine/core/node.hpp"
#include "field/box_script.hpp"
#include "field/shoot_sc.hpp"

namespace nv {

FieldGlance FieldGlance::now() {
    FieldGlance g;
    const boxesScript* field = boxesScript::instance;
    if (!field) return g;
    if (const ShootSc* launcher = ShootSc::instance) g.balls = std::max(0, launcher->ballcount);
    for (const NodeRef& r : field->boxes) {
        Node* n = r.get();
        if (!n) continue;
        ++g.bricksLeft;
        const auto* brick = n->getComponent<boxScript>();
        if (!brick || !n->activeInHierarchy()) continue;
        // A brick still listed with health 0 or less counts as 1, so bricks at 0 and 7 add 8.
        const int health = std::max(1, brick->health);
        const float h = boxesScript::cellHeight(r);
        g.healthInView += health;
        if (h < kLastChanceBelow) {
            ++g.lastChanceBricks;
            g.lastChanceHealth += health;
        }
    }
    return g;
}

}  // namespace nv
