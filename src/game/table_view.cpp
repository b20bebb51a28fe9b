/*
 * Copies the running field into plain values, so a volley can be weighed without touching the
 * scene. capture() reads the launcher, the aim and the field, then walks the bricks and the other
 * tiles, keeping the active ones it recognises. Each brick also carries its collider's address,
 * which brickOf() compares to turn a collider back into its copied brick; the address is for
 * matching and is not owned.
 */
#include "game/table_view.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/box_collider_2d.hpp"
#include "engine/core/node.hpp"
#include "field/aiming.hpp"
#include "field/box_script.hpp"
#include "field/boxes_script.hpp"
#include "field/firlatici_script.hpp"
#include "field/light_script.hpp"
#include "field/plus_script.hpp"
#include "field/shoot_sc.hpp"
#include "game/brick_weight.hpp"
#include "game/field_glance.hpp"
#include "game/set_camera.hpp"

namespace nv {

namespace {

Vec2 worldHalfSize(Node* n) {
    const Vec3 s = n->lossyScale();
    const auto* box = n->getComponent<BoxCollider2D>();
    // Without a box collider the node counts as one full cell. The absolute values below keep a
    // mirrored node, whose scale is negative, from getting a negative size.
    const Vec2 size = box ? box->size() : Vec2{boxesScript::kColumnStep, boxesScript::kRowStep};
    return {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f};
}
}  // namespace

TableView TableView::capture() {
    TableView v;
    const ShootSc* launcher = ShootSc::instance;
    const Aiming* aim = Aiming::instance;
    const boxesScript* field = boxesScript::instance;
    if (!launcher || !aim || !field) return v;
    v.launch = launcher->node()->position().xy();
    v.ballRadius = aim->castRadius();
    v.balls = std::max(1, launcher->ballcount);
    // An edge whose marker is missing keeps its default of a billion units, so that side is
    // effectively open.
    if (aim->ustCizgi) v.top = aim->ustCizgi->position().y;
    if (const setCamera* cam = setCamera::instance) {
        if (cam->solCizgi) v.left = cam->solCizgi->position().x;
        if (cam->sagCizgi) v.right = cam->sagCizgi->position().x;
    }
    // The step is in the field's own units; its world scale brings it to those of the copied
    // positions.
    v.columnStep = boxesScript::kColumnStep * std::fabs(field->node()->lossyScale().x);
    for (const NodeRef& r : field->boxes) {
        Node* n = r.get();
        if (!n || !n->activeInHierarchy()) continue;
        const auto* brick = n->getComponent<boxScript>();
        if (!brick) continue;
        SeenBrick b;
        b.centre = n->position().xy();
        b.half = worldHalfSize(n);
        b.health = std::max(1, brick->health);
        const float h = boxesScript::cellHeight(r);
        b.lowness = brick_weight::lowness(h);
        b.danger = brick_weight::inDanger(h);
        b.explosive = brick->isExplosive;
        b.collider = n->getComponent<BoxCollider2D>();
        v.bricks.push_back(b);
    }
    for (const NodeRef& r : field->others) {
        Node* n = r.get();
        if (!n || !n->activeInHierarchy()) continue;
        SeenTile t;
        t.centre = n->position().xy();
        const Vec2 half = worldHalfSize(n);
        // The tile is treated as a circle reaching its longer side: halves of 5 and 3 give a
        // radius of 5.
        t.radius = std::max(half.x, half.y);
        if (const auto* plus = n->getComponent<plusScript>()) {
            // A touched plus tile is left out entirely, so its balls are not counted again.
            if (plus->touched) continue;
            t.kind = SeenTileKind::PlusBalls;
            t.plus = std::max(1, plus->plusCount);
        } else if (const auto* light = n->getComponent<lightScript>()) {
            t.kind = SeenTileKind::Lightning;
            t.strikesRow = light->strikesRow();
            t.strikesColumn = light->strikesColumn();
        } else if (n->getComponent<firlaticiScript>()) {
            t.kind = SeenTileKind::Launcher;
        } else {
            continue;
        }
        v.tiles.push_back(t);
    }
    return v;
}

const SeenBrick* TableView::brickOf(const Collider2D* c) const {
    // A brick without a box collider stores null, so a null `c` would otherwise match it.
    if (!c) return nullptr;
    for (const SeenBrick& b : bricks)
        if (b.collider == c) return &b;
    return nullptr;
}

}  // namespace nv
