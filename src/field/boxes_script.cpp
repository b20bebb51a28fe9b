/*
 * Lays out the grid of cells that holds the bricks and moves it row by row. boxlariResetle builds
 * the grid; boxlariKaydir starts a coroutine that, for each step, switches on what is due in view
 * and then moves the cells with one tween kept in a reusable Slide record. The boxes list has to
 * stay ordered lowest first, because its front element alone decides the fast slide and the loss
 * signal. Broken bricks wait in destroyedBoxes until a slide or a take-back merges them in again.
 * The palette and sound helpers touch none of these lists.
 */
#include "field/boxes_script.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/tween_manager.hpp"
#include "engine/core/tween_ref.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/audio_source.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "field/box_script.hpp"

namespace nv {

// The brick lists and slide records are left out, so a copy starts with them empty instead of
// pointing at the source's cells.
boxesScript::boxesScript(const boxesScript& o)
    : SceneInstance(o), startColor(o.startColor), glowColor(o.glowColor), As(o.As), As2(o.As2), pop(o.pop),
      blast(o.blast) {}

// Gives 0 for a tile that is gone; 0 lies outside the reveal window and above the loss line, so a
// dead handle triggers neither test.
float boxesScript::cellHeight(const NodeRef& tile) {
    Node* n = tile.get();
    if (!n) return 0;
    Node* cell = n->parent();
    return cell ? cell->localPosition().y : n->localPosition().y;
}

void boxesScript::boxlariResetle() {
    boxes.clear();
    others.clear();
    const bool endless = levelStatus().unlimitedMode;
    Node* field = node();
    float y0 = kLevelBottom;
    if (endless) {
        // Keep the last 90 cells: destroy the extra ones at the front now so the layout below sees 90.
        while (field->childCount() > kEndlessCells) world().destroyImmediate(field->child(0));
        y0 = kEndlessBottom;
    } else {
        // Only tops the field up to 153 cells. Column k % 9 sets x, from -2.495 for column 0 to
        // 2.505 for column 8; y is set by the layout loop below.
        for (int k = 0; field->childCount() < kLevelCells; ++k) {
            Node* cell = field->createChild(std::to_string(k % kRowCells + 1));
            cell->setLocalPosition({static_cast<float>(k % kRowCells) * kColumnStep + kColumnOrigin, 0, 0});
        }
    }
    const int count = field->childCount();
    for (int i = 0; i < count; ++i) {
        // Counts from the last child, so the last nine cells form the bottom row and child 0 lands
        // in the top one. In level mode i = 152 gives row 16, at -3.185 + 16 * 0.645 = 7.135.
        Node* cell = field->child(count - 1 - i);
        while (cell->childCount() > 0) world().destroyImmediate(cell->child(cell->childCount() - 1));
        cell->setLocalPosition({cell->localPosition().x, y0 + static_cast<float>(i / kRowCells) * kRowStep, 0});
    }
}

void boxesScript::resetBoxesScript() { stopAllRoutines(); }

LevelStatus boxesScript::levelStatus() {
    LevelStatus status;
    signals.statusAsked.emit(status);
    return status;
}

void boxesScript::clearEmptyChilds() {
    Node* field = node();
    // Runs backwards because destroying a child shifts the index of those after it.
    for (int i = field->childCount() - 1; i >= 0; --i)
        if (field->child(i)->childCount() == 0) world().destroyImmediate(field->child(i));
}

void boxesScript::boxlariKaydir(int loopDir) {
    // Dead handles go first, so that front() below is the lowest brick that still exists.
    std::erase_if(boxes, [](const NodeRef& r) { return !r; });
    if (!boxes.empty()) {
        if (loopDir < 0) {
            startRoutine(boxlariKaydirmaAnimasyonu(1, 0.0f, -1.0f));
        } else {
            const bool levelMode = !levelStatus().unlimitedMode;
            if (levelMode && boxes.front()->position().y >= kFastSlideWorldHeight) {
                startRoutine(boxlariKaydirmaAnimasyonu(3, 0.1666f, 1.0f));
                signals.fastSlideStarted.emit();
            } else {
                startRoutine(boxlariKaydirmaAnimasyonu(1, 0.5f, 1.0f));
            }
            // Reads the height before the slide moves anything, as the coroutine first waits for
            // the end of the frame. A brick starting at -3.185 passes at -3.185 and -3.822 and
            // signals at -4.459, on the third call.
            if (cellHeight(boxes.front()) < kLossBelow) signals.bottomReached.emit();
        }
    }
    // Merged last, so the height tests above see only the bricks that were in boxes on entry.
    destroyedBoxesToBoxes();
}

Routine boxesScript::boxlariKaydirmaAnimasyonu(int donguSayisi, float inmeSuresi, float carpan) {
    const float stepHeight = carpan * kSlideStep;
    co_await endOfFrame();
    Slide* moving = nullptr;
    for (int step = 0; step < donguSayisi; ++step) {
        // The wait can end a frame before the last step's tween does; finishing it first keeps
        // every step exactly one slide step long, so the rows stay on their grid.
        if (moving) moving->tween.kill(true);
        // Must come before the step, so that a brick is already on while it slides into view.
        gorunmezBoxlariKontrolEt();
        // The pointer stays valid while slides_ grows, because each record is owned by its own
        // unique_ptr.
        moving = &startSlide(stepHeight, inmeSuresi);
        if (donguSayisi >= 2) co_await wait(inmeSuresi);
    }
}

void boxesScript::prepareSlides() {
    // Capacity follows the cells present at the call, so the grid has to be laid out beforehand.
    const auto cells = static_cast<size_t>(node()->childCount());
    while (slides_.size() < kPreparedSlides) slides_.push_back(std::make_unique<Slide>());
    for (const auto& s : slides_) {
        s->cells.reserve(cells);
        s->from.reserve(cells);
        s->to.reserve(cells);
    }
}

// Takes a record whose tween has ended, or adds one when all are busy. End heights are fixed here,
// while start heights are read when the tween begins. The lambdas hold the record's raw address,
// so a record must not be destroyed while its tween runs.
boxesScript::Slide& boxesScript::startSlide(float stepHeight, float seconds) {
    Slide* s = nullptr;
    for (const auto& r : slides_)
        if (!r->tween.isActive()) s = r.get();
    if (!s) s = slides_.emplace_back(std::make_unique<Slide>()).get();
    Node* field = node();
    s->cells.clear();
    s->to.clear();
    for (int i = 0; i < field->childCount(); ++i) {
        Node* cell = field->child(i);
        s->cells.emplace_back(cell);
        s->to.push_back(cell->localPosition().y - stepHeight);
    }
    s->from.assign(s->cells.size(), 0.0f);
    // The tween runs a progress from 0 to 1; each cell starts from where it is when the tween starts,
    // as its own tween would have read it, and lands exactly on its end.
    s->tween = tweens().tweenFloat(
        field,
        [s] {
            for (size_t i = 0; i < s->cells.size(); ++i)
                if (const Node* c = s->cells[i].get()) s->from[i] = c->localPosition().y;
            return 0.0f;
        },
        [s](float eased) {
            for (size_t i = 0; i < s->cells.size(); ++i)
                if (Node* c = s->cells[i].get()) {
                    Vec3 p = c->localPosition();
                    // Written as a weighted sum so that eased = 1 yields exactly the end height.
                    // Halfway from -3.185 to -3.822 gives -3.5035.
                    p.y = s->from[i] * (1.0f - eased) + s->to[i] * eased;
                    c->setLocalPosition(p);
                }
        },
        1.0f, seconds);
    return *s;
}

void boxesScript::gorunmezBoxlariKontrolEt() {
    if (!levelStatus().isgamerunning) return;
    auto reveal = [](const std::vector<NodeRef>& list) {
        for (const NodeRef& r : list) {
            Node* n = r.get();
            if (!n) continue;
            const float h = cellHeight(r);
            // The window is 0.638 wide and a slide step 0.637, so a row coming down step by step
            // cannot jump over it: a cell at 1.9 is next seen at 1.263, inside.
            if (h > kRevealLow && h < kRevealHigh) n->setActive(true);
        }
    };
    reveal(boxes);
    reveal(others);
}

void boxesScript::setBoxesLastRoundHealths() {
    for (const NodeRef& r : boxes)
        if (Node* n = r.get())
            if (auto* b = n->getComponent<boxScript>()) b->healthOnLastRound = b->health;
}

void boxesScript::geriAlBoxes() {
    auto restore = [](Node* n, bool destroyed) {
        if (!n) return;
        auto* b = n->getComponent<boxScript>();
        if (!b) return;
        // A live brick that is switched off is skipped, but a destroyed one is restored although
        // it is off. Bricks that lost no health since the snapshot are left alone.
        if ((n->activeSelf() || destroyed) && b->health < b->healthOnLastRound) {
            b->geriAlBox();
            n->setActive(true);
        }
    };
    for (const NodeRef& r : boxes) restore(r.get(), false);
    for (const NodeRef& r : destroyedBoxes) restore(r.get(), true);
    // Has to follow the restore loops, since it empties destroyedBoxes.
    destroyedBoxesToBoxes();
}

void boxesScript::destroyedBoxesToBoxes() {
    while (!destroyedBoxes.empty()) {
        NodeRef brick = destroyedBoxes.back();
        destroyedBoxes.pop_back();
        Node* n = brick.get();
        if (!n) continue;
        const float h = n->position().y;
        // Finds the first brick at the same height or higher and inserts before it, which keeps
        // the order; with none, the brick goes to the end. Dead handles in the list are stepped
        // over.
        auto it = std::find_if(boxes.begin(), boxes.end(), [h](const NodeRef& r) {
            Node* o = r.get();
            return o && o->position().y >= h;
        });
        boxes.insert(it, brick);
    }
}

// Health 0 to 63 maps to bands 0 to 7. From 64 up, or from -8 down, the result is -1 and paint
// leaves the sprite as it is.
int boxesScript::playOutlineIndex(int health) {
    const int band = health / 8;  // truncates toward zero, so -1..-7 are band 0
    return band >= 0 && band <= 7 ? band : -1;
}

int boxesScript::playGlowIndex(int health) {
    // Bands 1 and 4 borrow the glow of the band above.
    static constexpr int kGlow[8] = {0, 2, 2, 3, 5, 5, 6, 7};
    // Health 12 is band 1 and takes glow 2; health 35 is band 4 and takes glow 5.
    const int band = playOutlineIndex(health);
    return band < 0 ? -1 : kGlow[band];
}

// Health 3 gives index 2, 18 to 20 give 7, and 21 wraps round to 1. Index 0 is kept for health 2
// and below.
int boxesScript::startIndex(int health) {
    if (health <= 2) return 0;
    return (health / 3) % 7 + 1;
}

namespace {
// Keeps the sprite's own alpha, so recolouring does not undo a fade. A missing sprite or an index
// outside the palette changes nothing.
void paint(SpriteRenderer* sprite, const std::vector<Color>& palette, int index) {
    if (!sprite || index < 0 || index >= static_cast<int>(palette.size())) return;
    const float alpha = sprite->color.a;
    sprite->color = palette[static_cast<size_t>(index)].withAlpha(alpha);
}
}  // namespace

void boxesScript::controllColors(int health, SpriteRenderer* neonCizgiSprite, SpriteRenderer* glowSprite) const {
    if (startColor.empty()) return;
    paint(neonCizgiSprite, startColor, playOutlineIndex(health));
    paint(glowSprite, glowColor, playGlowIndex(health));
}

void boxesScript::controllColorsForStart(int health, SpriteRenderer* neonCizgiSprite,
                                         SpriteRenderer* glowSprite) const {
    if (startColor.empty()) return;
    paint(neonCizgiSprite, startColor, startIndex(health));
    paint(glowSprite, glowColor, startIndex(health));
}

// Uses the second source when the first is missing or busy; with both busy the pop is dropped,
// which limits overlap when many bricks are hit together.
void boxesScript::collusingSound() {
    if (!pop) return;
    if (As && !As->isPlaying())
        As->playOneShot(pop);
    else if (As2 && !As2->isPlaying())
        As2->playOneShot(pop);
}

void boxesScript::blastSound() {
    if (As && blast) As->playOneShot(blast);
}

}  // namespace nv
