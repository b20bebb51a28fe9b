/*
 * A brick counts its health down with each ball hit and breaks when it reaches exactly 0. awake()
 * finds its parts by child position, and start() finds the field two levels up and prepares a
 * bomb's lines. hitFunc() is the common path for ball hits and blasts: it updates label, animation
 * and colours, then calls broken(), which fires the lines and tells the field's listeners.
 * geriAlBox() and refit() put a brick back into a playable state.
 */
#include "field/box_script.hpp"

#include <string>

#include "engine/core/collider_2d.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/readied_copies.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/animation.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/gfx/text.hpp"
#include "field/boxes_script.hpp"
#include "services/stored_progress.hpp"

namespace nv {

// The parts, the field and the lines are left out because they belong to the source brick; awake()
// and start() find or make the copy's own.
boxScript::boxScript(const boxScript& o)
    : BehaviourOf(o), patlayanImages(o.patlayanImages), isExplosive(o.isExplosive), explosiveDouble(o.explosiveDouble),
      directionUp(o.directionUp), explosiveTemplate(o.explosiveTemplate), health(o.health),
      healthOnLastRound(o.healthOnLastRound) {
    // A bomb's lines are listed when it is placed or starts: room for both now, with the copy.
    if (isExplosive) explosiveLines.reserve(2);
}

void boxScript::bindParts() {
    sprites.clear();
    Node* body = node()->child(0);
    if (body)
        for (int i = 0; i < 3; ++i) {
            Node* part = body->child(i);
            // A missing part is stored as null rather than skipped, so indices 0 and 2, used for
            // the colours, keep their meaning.
            sprites.push_back(part ? part->getComponent<SpriteRenderer>() : nullptr);
        }
    Node* holder = node()->child(1);
    healthText = holder && holder->child(0) ? holder->child(0)->getComponent<Text>() : nullptr;
    // This size is the base for showHealth(). Binding again after a long number has shrunk the
    // label would make the smaller size the new base.
    if (healthText) labelFontSize_ = healthText->fontSize();
}

void boxScript::awake() { bindParts(); }

void boxScript::start() {
    anim = getComponent<Animation>();
    Node* cell = node()->parent();
    boxessc = cell && cell->parent() ? cell->parent()->getComponent<boxesScript>() : nullptr;
    if (isExplosive) {
        makeExplosionLines();
        Node* marker = node()->child(2);
        auto* markerSprite = marker ? marker->getComponent<SpriteRenderer>() : nullptr;
        if (explosiveDouble) {
            if (markerSprite) markerSprite->sprite = patlayanImages[0];
        } else {
            if (directionUp && marker) marker->setLocalRotation(marker->localRotation() + 90.0f);
            if (markerSprite) markerSprite->sprite = patlayanImages[1];
        }
    }
    showHealth();
    if (boxessc && !boxessc->startColor.empty() && !node()->compareTag("explosive"))
        boxessc->controllColorsForStart(health, sprites.size() > 0 ? sprites[0] : nullptr,
                                        sprites.size() > 2 ? sprites[2] : nullptr);
    healthOnLastRound = health;
}

// Does nothing once lines exist, so it can run at placement and again from start() without
// doubling them.
void boxScript::makeExplosionLines() {
    if (!isExplosive || !explosiveLines.empty()) return;
    Node* tpl = explosiveTemplate.get();
    Node* cell = node()->parent();
    auto makeLine = [&](float rotation) -> Node* {
        if (!tpl || !cell) return nullptr;
        Node* line = nullptr;
        if (readiedLines) {
            line = readiedLines->take(world(), tpl, cell, "exploding bricks' lines");
            if (line) line->setPosition(node()->position());
        } else {
            line = world().instantiate(*tpl, cell, node()->position());
        }
        if (!line) return nullptr;
        line->setLocalRotation(rotation);
        // Lines wait switched off until broken() turns them on.
        line->setActive(false);
        explosiveLines.emplace_back(line);
        return line;
    };
    Node* first = makeLine(directionUp ? 0.0f : 90.0f);
    // The second line is at a right angle to the first: 0 and -90 degrees with directionUp,
    // otherwise 90 and 0.
    if (explosiveDouble) makeLine((first ? first->localRotation() : 90.0f) - 90.0f);
}

void boxScript::showHealth() {
    if (!healthText) return;
    const std::string digits = std::to_string(health);
    healthText->setText(digits);
    // Two digits fill the face; longer numbers shrink to that width instead of spilling over the outline.
    const float n = static_cast<float>(digits.size());
    // Four digits get 2 / 4, half the font size; three get two thirds. The size is always worked
    // out from the base, so the label grows back as the number gets shorter.
    healthText->setFontSize(n <= 2 ? labelFontSize_ : labelFontSize_ * 2.0f / n);
}

std::string boxScript::dumpText() const { return std::to_string(health); }

void boxScript::hitFunc() {
    --health;
    showHealth();
    if (anim) anim->play("hit");
    if (boxessc && !node()->compareTag("explosive"))
        boxessc->controllColors(health, sprites.size() > 0 ? sprites[0] : nullptr,
                                sprites.size() > 2 ? sprites[2] : nullptr);
    // Tested for equality, so a further hit in the same step takes health to -1 and does not break
    // the brick twice. The call is virtual: adBoxScript puts its own ending here.
    if (health == 0) broken();
}

void boxScript::broken() {
    // A brick not yet started has not found its field; the scene's field stands in.
    boxesScript* field = boxessc ? boxessc : boxesScript::instance;
    if (isExplosive) {
        if (boxessc) boxessc->blastSound();
        for (const NodeRef& r : explosiveLines)
            if (Node* line = r.get()) {
                line->setActive(true);
                if (field) field->signals.explosionLineFired.emit(line);
            }
    }
    // The brick does not switch itself off here; the signal hands its node to the listeners.
    if (field) field->signals.brickBroken.emit(node());
}

// Breaks the brick in one blow while crediting its full health. At health 7, 6 goes to the stored
// damage count, health becomes 1, and hitFunc() takes the last point through the normal breaking
// path.
void boxScript::getExplosiveHit() {
    StoredProgress::addToCount(prefs(), key::dealDamage, health - 1);
    health = 1;
    hitFunc();
}

// Returns to the health noted by start() or refit(); hits never change that note.
void boxScript::geriAlBox() {
    health = healthOnLastRound;
    showHealth();
    restVisuals();
    if (!isExplosive && boxessc)
        boxessc->controllColors(health, sprites.size() > 0 ? sprites[0] : nullptr,
                                sprites.size() > 2 ? sprites[2] : nullptr);
}

void boxScript::refit(int newHealth) {
    // Stopped before restVisuals(), since a hit animation still running could write over the rest
    // values.
    if (anim) anim->stop();
    Node* cell = node()->parent();
    // Looked up again because the brick may now sit in another cell than when it started.
    boxessc = cell && cell->parent() ? cell->parent()->getComponent<boxesScript>() : nullptr;
    health = newHealth;
    healthOnLastRound = newHealth;
    showHealth();
    restVisuals();
    if (boxessc && !boxessc->startColor.empty() && !node()->compareTag("explosive"))
        boxessc->controllColorsForStart(health, sprites.size() > 0 ? sprites[0] : nullptr,
                                        sprites.size() > 2 ? sprites[2] : nullptr);
}

// Sets fixed rest values instead of remembered ones, so it works from any point of a hit
// animation. The flash is the body's fourth child, which bindParts() does not keep, so it is
// looked up here.
void boxScript::restVisuals() {
    if (Node* body = node()->child(0)) {
        if (Node* face = body->child(0)) face->setLocalScale({kFaceRestScale, kFaceRestScale, 1});
        if (Node* flash = body->child(3))
            if (auto* s = flash->getComponent<SpriteRenderer>()) s->color = Color{1, 1, 1, 0};
    }
    if (Node* holder = node()->child(1))
        if (Node* label = holder->child(0)) label->setLocalScale({kLabelRestScale, kLabelRestScale, 1});
}

void boxScript::onCollisionEnter(const Collision& c) {
    if (!c.node || !c.node->compareTag("ball")) return;
    hitFunc();
    if (boxessc) boxessc->collusingSound();
}

// The tag tested is that of the other node, so a blast breaks this brick whatever its health, and
// a bomb hit this way fires its own lines in turn.
void boxScript::onTriggerEnter(Collider2D* other) {
    if (other && other->node() && other->node()->compareTag("explosive")) getExplosiveHit();
}

}  // namespace nv
