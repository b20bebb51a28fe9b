/*
 * Decides when the run in play is written to the preference store, cleared from it or laid out
 * again. Writing goes from RunCapture through the scratch record and its word list to RunStore;
 * taking up goes back through decode and RunRestore. The endless mode and the levels each use the
 * list that listFor names. As the levels share one list, the run found there may belong to another
 * level, and is then left alone.
 */
#include "game/run_keeper.hpp"

#include <algorithm>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "field/shoot_sc.hpp"
#include "game/game_controller.hpp"
#include "game/game_view.hpp"
#include "game/run_capture.hpp"
#include "game/run_restore.hpp"
#include "game/run_store.hpp"
#include "services/pref_keys.hpp"
#include "services/stored_progress.hpp"

namespace nv {

namespace {
// Level indices count from 0 but are shown from 1, so index 0 reads "level 1"; any negative index
// means the endless mode.
std::string runName(int levelIndex) {
    return levelIndex < 0 ? std::string("the endless mode") : "level " + std::to_string(levelIndex + 1);
}
}  // namespace

// The standing ball count is part of a level's fingerprint, so the launcher must already hold the
// level's starting count when this is called.
uint32_t RunKeeper::fingerprintFor(const std::vector<TilePair>& pairs) const {
    if (game_.unlimitedMode) return RunRecord::endlessFingerprint();
    return RunRecord::levelFingerprint(pairs, ShootSc::instance ? ShootSc::instance->ballshootCount : 0);
}

bool RunKeeper::keeps() const { return !GameController::playtest() && game_.levelStarted(); }

void RunKeeper::keep() const {
    if (!keeps() || game_.levelState() != LevelState::Aiming) return;
    // The state can be Aiming while the launcher still refuses a shot; nothing is stored until
    // both agree.
    if (ShootSc::instance && !ShootSc::instance->canShoot) return;
    GameController::KeptRun& kept = game_.keptRun();
    GameController::RunScratch& scratch = game_.runScratch();
    // A failed capture leaves the scratch record unspecified, so the stored run stays as it was.
    if (!RunCapture(game_).takeInto(kept.fingerprint, kept.volleys, scratch.record)) return;
    scratch.record.encodeInto(scratch.words);
    RunStore::write(game_.prefs(), RunStore::listFor(game_.unlimitedMode), scratch.words);
}

void RunKeeper::ready() const {
    GameController::RunScratch& scratch = game_.runScratch();
    constexpr auto kCells = static_cast<size_t>(RunRecord::kMaxCells);
    scratch.record.rows.reserve(kCells);
    scratch.record.cells.reserve(kCells);
    scratch.record.bricks.reserve(kCells);
    scratch.record.tiles.reserve(kCells);
    scratch.words.reserve(static_cast<size_t>(RunRecord::kMaxWords));
    // Keys stay once written (forgetting a run zeroes its first word), so only the words past the last
    // kept run's count can be new to the store.
    Prefs& p = game_.prefs();
    // The clamp keeps the subtraction below from going negative when the stored count is damaged.
    // With 100 words written, room is kept for kMaxWords - 100 = 1768 more keys.
    const int written = std::clamp(
        p.getInt(key::runWord(RunStore::listFor(game_.unlimitedMode), RunRecord::kCountWord)), 0, RunRecord::kMaxWords);
    p.keepRoomForKeys(static_cast<size_t>(RunRecord::kMaxWords - written));
}

void RunKeeper::forget() const {
    if (GameController::playtest()) return;
    Prefs& p = game_.prefs();
    const char* list = RunStore::listFor(game_.unlimitedMode);
    if (!RunStore::holdsRun(p, list)) return;
    // Another level's run, not yet replaced by one of this level, still waits for its own level.
    std::string why;
    const auto run = RunRecord::decode(RunStore::read(p, list), why);
    // A run that does not decode has no level to wait for, so it falls through and is cleared.
    if (run && !game_.unlimitedMode && run->levelIndex != StoredProgress::activeLevel(p)) return;
    RunStore::clear(p, list);
}

bool RunKeeper::takeUp(uint32_t fingerprint) const {
    if (!keeps()) return false;
    Prefs& p = game_.prefs();
    const char* list = RunStore::listFor(game_.unlimitedMode);
    if (!RunStore::holdsRun(p, list)) return false;
    const int level = game_.unlimitedMode ? -1 : StoredProgress::activeLevel(p);
    std::string why;
    const auto run = RunRecord::decode(RunStore::read(p, list), why);
    // The level is compared before the fingerprint; the other way round, opening one level would
    // drop another level's run as changed.
    if (run && run->levelIndex != level) return false;  // another level's run waits for its own level
    if (run && run->fingerprint != fingerprint) why = "the level file has changed since it was kept";
    // decode leaves a reason in why whenever it returns nothing, so past this block run holds a
    // value.
    if (!why.empty()) {
        logWarning("kept run dropped ({}); {} starts afresh", why, runName(level));
        RunStore::clear(p, list);
        return false;
    }
    // When the scene lacks a part, the stored run is left in place rather than cleared.
    if (!RunRestore(game_).apply(*run)) return false;
    // Later calls to keep() store this count, so it has to carry on from the restored run.
    game_.keptRun().volleys = run->volleys;
    logInfo("Run restored: {} after {} volleys", runName(level), run->volleys);
    game_.view().showRunRestored(true);
    return true;
}

}  // namespace nv
