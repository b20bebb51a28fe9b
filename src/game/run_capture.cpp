/*
 * Turns the live scene into a RunRecord: the controller's counters, the launcher's balls and
 * position, then the field's cells and the tiles standing on them. Cells are read first, in child
 * order, because a tile is stored as the index of its parent cell. Heights come from restingHeight
 * and visibility from shownAtRest, so a slide still under way is recorded by its end state. The
 * scene itself is only read, and a missing field, launcher or field node ends the capture before
 * the record is touched.
 */
#include "game/run_capture.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/prefs.hpp"
#include "field/box_script.hpp"
#include "field/boxes_script.hpp"
#include "field/firlatici_script.hpp"
#include "field/light_script.hpp"
#include "field/plus_script.hpp"
#include "field/power_up_script.hpp"
#include "field/shoot_sc.hpp"
#include "game/game_controller.hpp"
#include "services/pref_keys.hpp"
#include "services/stored_progress.hpp"

namespace nv {

namespace {

// Inverts the column layout x = column * kColumnStep + kColumnOrigin. Rounding absorbs float
// error, and the clamp keeps a stray position within the row, so the column is one that decode
// accepts.
int columnOf(const Node& cell) {
    const float c = (cell.localPosition().x - boxesScript::kColumnOrigin) / boxesScript::kColumnStep;
    return std::clamp(static_cast<int>(std::lround(c)), 0, boxesScript::kRowCells - 1);
}

// yukari alone gives 0, yana alone gives 1; both set, or neither, gives 2.
int lightCode(const lightScript& l) {
    if (l.yukari && !l.yana) return 0;
    if (l.yana && !l.yukari) return 1;
    return 2;
}

// The tile's code and health word; 0 for a node that is none of the field's tiles.
int tileCodeOf(const Node& tile, int& health) {
    // Stays 0 for launcher and plus tiles, whose health word carries nothing.
    health = 0;
    if (const auto* b = tile.getComponent<boxScript>()) {
        health = b->health;
        if (b->isExplosive) return 6;
        // A brick whose own code lies outside 1 to 5 is stored as 1, since 6 and above have other
        // meanings in the record.
        return b->tileCode >= 1 && b->tileCode <= 5 ? b->tileCode : 1;
    }
    if (tile.getComponent<firlaticiScript>()) return 7;
    if (const auto* l = tile.getComponent<lightScript>()) {
        health = lightCode(*l);
        return 8;
    }
    if (tile.getComponent<plusScript>()) return tile.compareTag("10") ? 10 : 9;
    return 0;
}

}  // namespace

std::optional<RunRecord> RunCapture::take(uint32_t fingerprint, int volleys) const {
    RunRecord r;
    if (!takeInto(fingerprint, volleys, r)) return std::nullopt;
    return r;
}

bool RunCapture::takeInto(uint32_t fingerprint, int volleys, RunRecord& r) const {
    boxesScript* field = boxesScript::instance;
    ShootSc* launcher = ShootSc::instance;
    Node* fieldNode = game_.BoxesGO.get();
    if (!field || !launcher || !fieldNode) return false;
    GameController& g = game_;
    {
        // Start from a fresh record but keep the lists' room.
        auto rows = std::move(r.rows);
        // Assigning a fresh record would replace the vectors' buffers, so they are moved out,
        // emptied and moved back with their capacity.
        auto cells = std::move(r.cells);
        auto bricks = std::move(r.bricks);
        auto tiles = std::move(r.tiles);
        r = RunRecord{};
        rows.clear();
        cells.clear();
        bricks.clear();
        tiles.clear();
        r.rows = std::move(rows);
        r.cells = std::move(cells);
        r.bricks = std::move(bricks);
        r.tiles = std::move(tiles);
    }
    r.levelIndex = g.unlimitedMode ? -1 : StoredProgress::activeLevel(g.prefs());
    r.fingerprint = fingerprint;
    r.volleys = volleys;
    r.totalPoint = g.totalPoint;
    r.currentRoundPoint = g.currentRoundPoint;
    r.combo = g.combo;
    r.textCombo = g.textCombo;
    r.starcount = g.starcount;
    r.totalBoxCount = g.totalBoxCount;
    r.destroyedBoxCount = g.destroyedBoxCount;
    r.currentLine = g.currentLine;
    r.ballcount = launcher->ballcount;
    r.ballshootCount = launcher->ballshootCount;
    r.toplarEskihalineDonmeliMi = g.toplarEskihalineDonmeliMi;
    r.bouncingArmed = g.prefs().getInt(key::sekentop) == 1;
    r.moreBallsArmed = powerUpScript::instance && powerUpScript::instance->isMoreBallsAktif;
    const Vec3 at = launcher->launchPoint();
    r.launchX = at.x;
    r.launchY = at.y;

    r.cells.reserve(static_cast<size_t>(fieldNode->childCount()));
    r.bricks.reserve(field->boxes.size());
    r.tiles.reserve(field->others.size());
    for (int i = 0; i < fieldNode->childCount(); ++i) {
        const Node* cell = fieldNode->child(i);
        const float y = field->restingHeight(cell);
        // Rows are matched by exact float equality, so cells share a row only when their resting
        // heights are identical. A new height is appended: heights 5, 5, 4 give rows {5, 4} and
        // row indices 0, 0, 1.
        auto row = std::find(r.rows.begin(), r.rows.end(), y);
        if (row == r.rows.end()) row = r.rows.insert(row, y);
        r.cells.push_back({columnOf(*cell), static_cast<int>(row - r.rows.begin())});
    }
    auto save = [&](const NodeRef& ref, std::vector<SavedTile>& into, bool bricks) {
        Node* n = ref.get();
        Node* cell = n ? n->parent() : nullptr;
        // A tile counts only while it hangs directly on a cell of this field. Otherwise
        // siblingIndex would not be an index into r.cells.
        if (!cell || cell->parent() != fieldNode) return;
        SavedTile t;
        t.cell = cell->siblingIndex();
        t.code = tileCodeOf(*n, t.health);
        // Skips nodes that are no tile, tiles in the wrong list (code 7 among the bricks, say) and
        // bricks without health, as decode would refuse the whole record for any of them.
        if (t.code == 0 || (t.code <= 6) != bricks || (bricks && t.health < 1)) return;
        t.shown = field->shownAtRest(ref);
        if (auto* b = n->getComponent<boxScript>()) {
            // A brick made this frame has not started: it takes its snapshot and start colours then.
            t.lastHealth = b->started() ? b->healthOnLastRound : b->health;
            // An exploding brick keeps its own look, which neither colour rule paints.
            if (b->started() && !n->compareTag("explosive")) std::tie(t.outline, t.glow) = field->shownColours(*b);
            // explosiveDouble outranks directionUp; RunRestore maps 0, 1 and 2 back to these two
            // flags.
            t.lines = b->explosiveDouble ? 2 : b->directionUp ? 0 : 1;
        }
        into.push_back(t);
    };
    for (const NodeRef& b : field->boxes) save(b, r.bricks, true);
    for (const NodeRef& t : field->others) save(t, r.tiles, false);
    return true;
}

}  // namespace nv
