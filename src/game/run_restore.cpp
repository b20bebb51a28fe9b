/*
 * Lays a decoded RunRecord out over a level that has just been reset. Cells and tiles are rebuilt
 * first, then the score and the balls, and a routine finishes the bricks one frame later. That
 * last step exists because a brick's start sets its own snapshot and colours, which would
 * otherwise replace the saved ones. The record's indices are used without further checks, so it
 * must come from RunRecord::decode or RunCapture.
 */
#include "game/run_restore.hpp"

#include <string>
#include <utility>

#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "field/box_script.hpp"
#include "field/boxes_script.hpp"
#include "field/light_script.hpp"
#include "field/power_up_script.hpp"
#include "field/shoot_sc.hpp"
#include "game/game_controller.hpp"
#include "game/game_view.hpp"
#include "game/row_builder.hpp"
#include "services/pref_keys.hpp"

namespace nv {

bool RunRestore::apply(const RunRecord& run) const {
    // Tested before anything is changed, so a false result leaves the reset level as it was.
    if (!boxesScript::instance || !ShootSc::instance || !game_.BoxesGO) return false;
    std::vector<Started> bricks = placeTiles(run);
    restoreScore(run);
    restoreBalls(run);
    game_.startRoutine(afterStart(std::move(bricks)));
    return true;
}

std::vector<RunRestore::Started> RunRestore::placeTiles(const RunRecord& run) const {
    Node* field = game_.BoxesGO.get();
    boxesScript* bs = boxesScript::instance;
    World& world = game_.world();
    // The reset laid the mode's fresh grid out; the run's own cells take its place.
    while (field->childCount() > 0) world.destroyImmediate(field->child(field->childCount() - 1));
    // These lists still refer to the nodes just destroyed, so they are emptied before new tiles
    // are placed.
    bs->boxes.clear();
    bs->others.clear();
    bs->destroyedBoxes.clear();
    // Created in saved order on an empty field, so that field->child(t.cell) finds the cell a tile
    // was saved on. The position inverts RunCapture's columnOf: column 2 is named "3" and stands
    // at 2 * kColumnStep + kColumnOrigin.
    for (const SavedCell& c : run.cells) {
        Node* cell = field->createChild(std::to_string(c.column + 1));
        const float x = static_cast<float>(c.column) * boxesScript::kColumnStep + boxesScript::kColumnOrigin;
        cell->setLocalPosition({x, run.rows[static_cast<size_t>(c.row)], 0});
    }
    const RowBuilder rows = game_.rows();
    std::vector<Started> bricks;
    auto place = [&](const SavedTile& t) {
        // A lightning tile's health word is its direction code; an exploding brick's lines are set below.
        Node* tile = rows.createBox(t.code, t.code == 6 ? 10 : t.health, field->child(t.cell));
        if (!tile) return;
        if (auto* b = tile->getComponent<boxScript>()) {
            // Held as a NodeRef because the list is used a frame later, when the brick may be
            // gone.
            bricks.push_back({NodeRef(tile), t.lastHealth, t.outline, t.glow});
            // Overrides the health passed to createBox, which for an exploding brick was a fixed
            // 10.
            b->health = t.health;
            b->healthOnLastRound = t.lastHealth;
            if (t.code == 6) {
                b->directionUp = t.lines == 0;
                b->explosiveDouble = t.lines == 2;
            }
        }
        tile->setActive(t.shown);
    };
    for (const SavedTile& t : run.bricks) place(t);
    for (const SavedTile& t : run.tiles) place(t);
    // Rebuilt after all tiles stand, as the old entries point to tiles of the reset grid.
    game_.lightList.clear();
    for (const NodeRef& r : bs->others)
        if (Node* n = r.get())
            if (auto* light = n->getComponent<lightScript>()) {
                light->getInLineBoxes();
                game_.lightList.push_back(r);
            }
    return bricks;
}

void RunRestore::restoreScore(const RunRecord& run) const {
    GameController& g = game_;
    g.totalPoint = run.totalPoint;
    g.currentRoundPoint = run.currentRoundPoint;
    g.combo = run.combo;
    g.textCombo = run.textCombo;
    g.totalBoxCount = run.totalBoxCount;
    g.destroyedBoxCount = run.destroyedBoxCount;
    g.currentLine = run.currentLine;
    g.toplarEskihalineDonmeliMi = run.toplarEskihalineDonmeliMi;
    g.showScore();
    if (g.unlimitedMode) g.showCurrentLine();
    // Stars once earned stay lit, as in play, whatever the progress now says.
    for (size_t k = 0; k < 3; ++k) {
        // With starcount 2, stars 0 and 1 show their lit node and star 2 its unlit one.
        const bool lit = static_cast<int>(k) < run.starcount;
        if (Node* s = g.acikstars[k].get()) s->setActive(lit);
        if (Node* s = g.kapalistars[k].get()) s->setActive(!lit);
    }
    // Set before controllProgress, so that it runs with the restored stars and counts in place.
    g.starcount = run.starcount;
    g.controllProgress();
}

// The counts are set before yenitoplarEkle runs, so that it works from the restored numbers. The
// record holds just x and y, so the launcher keeps its present z.
void RunRestore::restoreBalls(const RunRecord& run) const {
    ShootSc* launcher = ShootSc::instance;
    launcher->ballshootCount = run.ballshootCount;
    launcher->ballcount = run.ballcount;
    launcher->yenitoplarEkle();
    launcher->placeAt({run.launchX, run.launchY, launcher->node()->localPosition().z});
    powerUpScript* bar = powerUpScript::instance;
    // The preference is set again because RunCapture reads the armed state from it, and the next
    // kept run must still hold it.
    if (run.bouncingArmed) {
        game_.prefs().setInt(key::sekentop, 1);
        if (Node* mb = game_.mainBall.get())
            if (Node* marker = mb->child(1)) marker->setActive(true);
        if (bar) bar->glowSekenTop();
    }
    if (run.moreBallsArmed && bar) bar->glowMoreBalls(game_.mainBall.get());
}

// The list is taken by value so that the coroutine owns it across the wait.
Routine RunRestore::afterStart(std::vector<Started> bricks) {
    co_await nextFrame();
    // Looked up after the wait, as the field may have gone in the meantime.
    boxesScript* bs = boxesScript::instance;
    if (!bs) co_return;
    // Bricks still hidden start when they come into view, and take their snapshot then, as in play.
    for (const Started& s : bricks) {
        Node* n = s.brick.get();
        auto* b = n ? n->getComponent<boxScript>() : nullptr;
        // Skips bricks destroyed during that frame as well as those that have not started.
        if (!b || !b->started()) continue;
        b->healthOnLastRound = s.lastHealth;
        bs->paintColours(*b, s.outline, s.glow);
    }
}

}  // namespace nv
