/*
 * Turns a ball's entry into one hit on every listed brick that is active in the tile's column, row
 * or both. The direction flags must be set before start, which gathers the bricks in line and
 * builds the beams once. Each entry then fits the beams to the field edges, shows and replays
 * them, and strikes. inlineBoxes lasts between strikes, so destroyed bricks have to be taken out
 * through forgetBox.
 */
#include "field/light_script.hpp"

#include <algorithm>

#include "engine/core/collider_2d.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/animation.hpp"
#include "engine/gfx/audio_source.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "field/box_script.hpp"
#include "field/boxes_script.hpp"

namespace nv {

// The beams, their holder and the brick list are not copied, so a copy's prepare finds no holder
// and builds its own.
lightScript::lightScript(const lightScript& o)
    : BehaviourOf(o), yukariLight(o.yukariLight), yanaLight(o.yanaLight), As(o.As), lightSound(o.lightSound),
      fieldTop(o.fieldTop), fieldBottom(o.fieldBottom), fieldLeft(o.fieldLeft), fieldRight(o.fieldRight),
      yukari(o.yukari), yana(o.yana) {}

void lightScript::awake() {
    // The middle beam is the tile's own first child, so a copy binds to its own.
    ortadakiIsin = node()->child(0);
    // Room for every brick its lines can meet as it is made: a column of the tallest field and a row, twice
    // over for the bricks put in beside others (conversions), so that later rounds add to the lists in place.
    constexpr size_t kMostInLine = 2 * (boxesScript::kLevelCells / boxesScript::kRowCells + boxesScript::kRowCells);
    inlineBoxes.reserve(kMostInLine);
    strikeList_.reserve(kMostInLine);
}

void lightScript::setDirectionCode(int code) {
    if (code == 0) {
        yukari = true;
        yana = false;
    } else if (code == 1) {
        yukari = false;
        yana = true;
    } else if (code == 2) {
        yukari = false;
        yana = false;
    }
}

void lightScript::start() {
    getInLineBoxes();
    prepare();
}

void lightScript::prepare() {
    Node* cell = node()->parent();
    // The holder doubles as the "already built" mark, so a second call, such as start after an
    // early prepare, does nothing.
    if (!cell || mainParent.get()) return;
    Node* holder = cell->createChild("lights");
    mainParent = holder;
    const bool both = !yukari && !yana;
    if (Node* mid = ortadakiIsin.get()) {
        if (yana && !yukari) {
            mid->setLocalRotation(mid->localRotation() + 90.0f);
        } else if (both) {
            // Copied before the original is turned, so one graphic stays as it was and the other
            // lies across it.
            Node* copy = world().instantiate(*mid, mid->parent());
            copy->setLocalPosition(mid->localPosition());
            mid->setLocalRotation(mid->localRotation() + 90.0f);
        }
    }
    auto makeBeam = [&](const NodeRef& tpl, const char* name) -> Node* {
        Node* t = tpl.get();
        if (!t) return nullptr;
        Node* beam = world().instantiate(*t, holder);
        beam->setActive(true);
        if (name) beam->name = name;
        lightList.emplace_back(beam);
        animations.push_back(beam->getComponent<Animation>());
        return beam;
    };
    if (both) {
        newLightYana = makeBeam(yanaLight, "yana");
        newLight = makeBeam(yukariLight, "yukari");
    } else if (yukari) {
        newLight = makeBeam(yukariLight, nullptr);
    } else {
        newLight = makeBeam(yanaLight, nullptr);
    }
    holder->setLocalPosition({0, 0, 0});
    // Kept off until a ball enters.
    holder->setActive(false);
}

// Can be called again after bricks are added, since those already listed are skipped. Hidden
// bricks are listed too; giveDamage leaves them out until they are active.
void lightScript::getInLineBoxes() {
    boxesScript* bs = boxesScript::instance;
    if (!bs) return;
    const Vec3 me = node()->position();
    for (const NodeRef& r : bs->boxes) {
        Node* b = r.get();
        if (!b) continue;
        if (std::find(inlineBoxes.begin(), inlineBoxes.end(), r) != inlineBoxes.end()) continue;
        const Vec3 p = b->position();
        // Compared exactly, so a brick even slightly off the tile's line is not listed.
        const bool sameColumn = p.x == me.x;
        const bool sameRow = p.y == me.y;
        if ((strikesColumn() && sameColumn) || (strikesRow() && sameRow)) inlineBoxes.push_back(r);
    }
    strikeList_.reserve(inlineBoxes.size());  // room for every strike now, as the level is laid out
}

void lightScript::forgetBox(const NodeRef& box) { std::erase(inlineBoxes, box); }

void lightScript::onTriggerEnter(Collider2D* other) {
    Node* n = other ? other->node() : nullptr;
    if (!n) return;
    if (n->compareTag("baseWall")) {
        node()->setActive(false);
        return;
    }
    if (!n->compareTag("ball")) return;
    touched = true;
    // Refitted on each strike, because the tile may have slid down since the last one.
    fitBeams();
    if (Node* holder = mainParent.get()) holder->setActive(true);
    for (Animation* a : animations) {
        if (!a) {
            logWarning("Lightning Animasyon Bulunamadı");
            break;
        }
        // Stopped first so that a second ball restarts the flash from its beginning.
        a->stop();
        a->play("strike");
    }
    giveDamage();
    if (As && lightSound) As->playOneShot(lightSound);
}

void lightScript::fitBeams() {
    Node* top = fieldTop.get();
    Node* bottom = fieldBottom.get();
    Node* left = fieldLeft.get();
    Node* right = fieldRight.get();
    if (!top || !bottom || !left || !right) return;
    // A beam is a picture stretched along its line, centred on the line between two field edges.
    auto span = [](Node* beam, Vec2 from, Vec2 to, bool vertical) {
        // Centres the beam between two points and sizes it to reach both. The size is in the
        // beam's own units, so the world length is divided by its scale: 10 units at scale 0.5
        // need a size of 20. A zero scale is skipped to avoid dividing by it.
        auto* picture = beam ? beam->getComponent<SpriteRenderer>() : nullptr;
        if (!picture) return;
        beam->setPosition({(from.x + to.x) * 0.5f, (from.y + to.y) * 0.5f, beam->position().z});
        const Vec3 scale = beam->lossyScale();
        if (vertical && scale.y != 0) picture->size.y = (to.y - from.y) / scale.y;
        if (!vertical && scale.x != 0) picture->size.x = (to.x - from.x) / scale.x;
    };
    const Vec3 me = node()->position();
    const bool both = !yukari && !yana;
    Node* column = strikesColumn() ? newLight.get() : nullptr;
    // With both lines the row beam is newLightYana; a tile that strikes only its row keeps its
    // single beam in newLight.
    Node* row = both ? newLightYana.get() : (yana ? newLight.get() : nullptr);
    span(column, {me.x, bottom->position().y}, {me.x, top->position().y}, true);
    span(row, {left->position().x, me.y}, {right->position().x, me.y}, false);
}

// Works in two passes, because hitFunc can break a brick and its listeners may change inlineBoxes
// through forgetBox while a loop over it would still be running. Choosing the targets first also
// means that a brick switched on by an earlier hit is not struck.
void lightScript::giveDamage() {
    // Kept between strikes: a volley strikes once per ball, and a frame must not allocate.
    std::vector<NodeRef>& live = strikeList_;
    live.clear();
    for (const NodeRef& r : inlineBoxes) {
        Node* b = r.get();
        if (!b) {
            logWarning("Lightning Box bulunamadı");
            break;
        }
        if (b->activeInHierarchy()) live.push_back(r);
    }
    for (const NodeRef& r : live) {
        Node* b = r.get();
        if (!b) {
            logWarning("Lightning Box bulunamadı");
            return;
        }
        if (auto* box = b->getComponent<boxScript>()) box->hitFunc();
    }
}

}  // namespace nv
