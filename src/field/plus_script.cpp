/*
 * Adds the tile's balls to the launcher's ballshootCount when a ball enters and hides the tile;
 * reaching the base wall hides it without adding, and sets touched.
 */
#include "field/plus_script.hpp"

#include "engine/core/collider_2d.hpp"
#include "engine/core/node.hpp"
#include "field/shoot_sc.hpp"

namespace nv {

int plusScript::ballsOf(const Node& tile) {
    if (tile.compareTag("9")) return 1;
    if (tile.compareTag("10")) return 2;
    return 0;
}

void plusScript::start() {
    // A tag other than 9 or 10 leaves plusCount as it was.
    if (const int n = ballsOf(*node())) plusCount = n;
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
