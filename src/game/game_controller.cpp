/*
 * Runs a level from its start to its win or loss, keeping the state and the score here and handing
 * detail work to helpers made for each call. startLevel replaces the brick field, resets the
 * scene, lays out or restores the rows, and half a second later lets the player aim. A volley that
 * ends is settled in checkEveryRound, while a brick broken in play goes through destroyBox, which
 * updates score, progress and the win check. The order of a start matters: the new field must
 * stand before the reset that prepares it, and the reset must come before the rows.
 */
#include "game/game_controller.hpp"

#include <algorithm>
#include <string>

#include "economy/cark_script.hpp"
#include "economy/gift_script.hpp"
#include "economy/market_script.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/animation.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/text.hpp"
#include "field/aiming.hpp"
#include "field/ball_script.hpp"
#include "field/boxes_script.hpp"
#include "field/light_script.hpp"
#include "field/power_up_button.hpp"
#include "field/power_up_script.hpp"
#include "field/shoot_sc.hpp"
#include "game/ad_offers.hpp"
#include "game/ball_gathering.hpp"
#include "game/break_effects.hpp"
#include "game/continue_rows.hpp"
#include "game/field_link.hpp"
#include "game/game_view.hpp"
#include "game/interstitial_pacing.hpp"
#include "game/play_reserve.hpp"
#include "game/playtest_return.hpp"
#include "game/playtest_seed.hpp"
#include "game/power_up_actions.hpp"
#include "game/row_builder.hpp"
#include "game/row_generator.hpp"
#include "game/run_keeper.hpp"
#include "screens/in_game_script.hpp"
#include "screens/win_lose_menu_script.hpp"
#include "services/ab_test.hpp"
#include "services/ads_hooks.hpp"
#include "services/analytics_events.hpp"
#include "services/pref_keys.hpp"
#include "services/stored_progress.hpp"

namespace nv {

// A helper returned by value lives only for the calling expression. Routines that run on for
// longer, such as GameView::writeLevelText, are therefore static and take the controller itself.
GameView GameController::view() { return GameView(*this); }
BreakEffects GameController::effects() { return BreakEffects(*this); }
RowBuilder GameController::rows() { return RowBuilder(*this); }
PowerUpActions GameController::powerUps() { return PowerUpActions(*this); }
RunKeeper GameController::runs() { return RunKeeper(*this); }

void GameController::awake() {
    Prefs& p = prefs();
    // This stored value outlives the scene, so it is cleared here, in resetAllGame and after a
    // volley that was not taken back.
    p.setInt(key::sekentop, 0);
    view().showBestLine(StoredProgress::count(p, key::maxLineCount));
    // A stored level of -1 selects the endless mode; a playtest is never endless, whatever level
    // is stored.
    unlimitedMode = !playtest() && StoredProgress::activeLevel(p) == -1;
    AdOffers(*this).registerPayers();
}

void GameController::onDestroy() { AdOffers(*this).forgetPayers(); }

bool GameController::playtest() { return PlaytestSeed::get().has_value(); }

void GameController::start() {
    if (levelText[0]) levelString = levelText[0]->text();
    if (Node* mb = mainBall.get()) mainBallGlowAnimation = mb->getComponent<Animation>();
    // The pools have to stand before startLevel puts bricks on the field, since destroyBox plays
    // its effect from them.
    effects().buildPools();
    if (ShootSc::instance) FieldLink(*this).listenTo(*ShootSc::instance);
    if (powerUpScript::instance) FieldLink(*this).listenTo(*powerUpScript::instance);
    if (geriAlButton)
        if (auto* takeBack = geriAlButton->node()->getComponent<PowerUpButton>()) FieldLink(*this).listenTo(*takeBack);
    // The shop's grants (packs, the wheel, the gift) raise the stock the buttons show.
    if (marketScript::instance) marketScript::instance->stockGranted.connect(this, [this] { showPowerUpStock(); });
    if (analyticsEvents::instance && !playtest())
        analyticsEvents::instance->logLevelStart(StoredProgress::activeLevel(prefs()));
    // Opening the level (or the endless mode) goes on with its kept run; every later start is afresh.
    startLevel(true);
}

void GameController::setLevelState(LevelState s) {
    // No other method here writes state_, so a win or a loss can't slip past the line below, which
    // drops the kept run of a level that has ended.
    state_ = s;
    if (levelEnded(s)) runs().forget();
}

LevelStatus GameController::status() const {
    return {.isgameend = isgameend(),
            .isgamerunning = isgamerunning(),
            .geriAlindi = geriAlindi,
            .unlimitedMode = unlimitedMode};
}

void GameController::startLevel(bool takeUpKeptRun) {
    // Destroyed at once rather than later, so the old field is gone before its replacement is
    // made; the code below reaches the field through boxesScript::instance, which must not be the
    // old one.
    if (Node* old = BoxesGO.get()) world().destroyImmediate(old);
    BoxesGO = {};
    if (Node* tpl = BoxesTemplate.get()) {
        Node* field = world().instantiate(*tpl, node());
        field->setActive(true);
        BoxesGO = field;
        if (auto* bs = field->getComponent<boxesScript>()) FieldLink(*this).listenTo(*bs);
    }
    adsRefreshRewardButtons();
    ShootSc* shoot = ShootSc::instance;
    // Without ABTest the level runs in the test state: no rows, 100 balls and a brick total of
    // 9999. levelStarted stays false there, so controllWin can't declare a win on the empty field.
    testState_ = !ABTest::instance;
    if (!testState_) {
        std::vector<TilePair> types;
        bool ok = true;
        if (unlimitedMode) {
            currentLine = 1;
            types = createRandomTypes();
            if (shoot) shoot->ballshootCount = currentLine;
        } else {
            ok = getTypesFromSeed(types);
        }
        resetAllGame();
        // The fingerprint comes from the tiles just read, so takeUp is asked for a run of this
        // very layout. The count of settled volleys starts at 0.
        keptRun_ = {runs().fingerprintFor(types), 0};
        runs().ready();
        if (ok && takeUpKeptRun && runs().takeUp(keptRun_.fingerprint)) {
            // The run goes on where it was kept: its field is readied for play as a fresh one is.
            PlayReserve(*this).forField();
        } else if (ok) {
            createBoxes(types, 0);
            if (!unlimitedMode && boxesScript::instance) boxesScript::instance->clearEmptyChilds();
            // The total is counted from the bricks really placed, after the empty cells are
            // cleared. It is the base of the progress bar, so it must be set before
            // controllProgress runs.
            totalBoxCount = boxesScript::instance ? static_cast<int>(boxesScript::instance->boxes.size()) : 0;
            PlayReserve(*this).forField();
            controllProgress();
        } else {
            // A level that could not be read stays blocked: there is nothing to aim at. Nothing of the
            // level before may stay either: an empty bar, and the message with the ways on.
            totalBoxCount = 0;
            controllProgress();
            // The reset left the state at Starting. NotStarted makes levelStarted false and keeps
            // the delayed call at the end from being scheduled.
            setLevelState(LevelState::NotStarted);
            view().showLevelUnavailable(true);
        }
    } else {
        setLevelState(LevelState::Aiming);
        if (shoot) {
            shoot->canShoot = true;
            shoot->ballshootCount = 100;
            shoot->createBalls();
        }
        totalBoxCount = 9999;
    }
    // Scheduled once the rows stand. In the test state the level is already Aiming, so the call
    // only turns touch on; otherwise it also moves Starting to Aiming and shows the power-up bar.
    if (state_ != LevelState::NotStarted) invokeAfter(0.5f, [this] { setisgameendFalse(); });
}

void GameController::resetAllGame() {
    // This has to come first: the routines started further down, for the level text and the
    // warning, would otherwise be stopped along with the old ones.
    stopAllRoutines();
    if (Node* mb = mainBall.get())
        if (Node* marker = mb->child(1)) marker->setActive(false);
    if (InGameScript::instance) {
        if (unlimitedMode)
            InGameScript::instance->startUnlimitedFunc();
        else
            InGameScript::instance->startLevelFunc();
    }
    // Starting blocks launching but does not count as ended, so the kept run survives the reset
    // and startLevel can still take it up.
    setLevelState(LevelState::Starting);
    if (world().scenes().releaseUnusedAssets) world().scenes().releaseUnusedAssets();
    time().targetFrameRate = 60;
    if (boxesScript::instance) boxesScript::instance->boxlariResetle();
    if (unlimitedMode) showCurrentLine();
    toplarEskihalineDonmeliMi = true;
    if (ShootSc::instance) ShootSc::instance->resetShootSc();
    view().showPanelsForStart();
    if (boxesScript::instance) boxesScript::instance->resetBoxesScript();
    // A lock or a take-back cut short by the reset must not carry into the new level.
    alttanasilCooldown = true;
    geriAlindi = false;
    if (powerUpScript::instance) powerUpScript::instance->closeGlows();
    showPowerUpStock();
    refreshCoins();
    combo = 1;
    textCombo = 1;
    totalPoint = 0;
    currentRoundPoint = 0;
    showScore();
    startRoutine(GameView::writeLevelText(*this));
    prefs().setInt(key::sekentop, 0);
    if (StoredProgress::activeLevel(prefs()) == 0 && !playtest()) view().showTutorial();
    // Nothing opens by itself over the new level; a gift still waiting stays in the store for later.
    if (carkScript::instance) carkScript::instance->cancelAutoOpen();
    if (GiftScript::instance) GiftScript::instance->cancelAutoOpen();
    if (winloseScript) winloseScript->closeMenus();
    view().showLevelUnavailable(false);
    view().showRunRestored(false);
    // Game time runs at normal speed again, whatever scale the last volley left behind.
    time().timeScale = 1;
    startRoutine(GameView::controllWarningObject(*this));
}

void GameController::setisgameendFalse() {
    // The call is not cancelled by a restart, so it can land late: on a level that could not be read, or
    // after a quick win or loss. Those stay blocked.
    if (levelEnded(state_) || state_ == LevelState::NotStarted) return;
    if (Aiming::instance) Aiming::instance->setCanTouch();
    if (state_ == LevelState::Starting) {
        setLevelState(LevelState::Aiming);
        // The first volley may use power-ups too.
        showAltPanel(true);
    }
}

void GameController::restartLevel() {
    // startLevel without an argument already ignores the kept run; forgetting it also keeps a
    // later opening of the level from going on with it.
    runs().forget();
    startLevel();
    if (playtest()) return;
    if (unlimitedMode)
        InterstitialPacing(*this).afterEndlessRestart();
    else
        reklamCikar();
}

void GameController::nextLevel() {
    if (playtest()) {
        PlaytestReturn::toDesigner(world());
        return;
    }
    // The last level is played again rather than stepping past what the game can number.
    prefs().setInt(key::activeLevel,
                   std::min(StoredProgress::activeLevel(prefs()) + 1, StoredProgress::kLastLevelIndex));
    // startLevel reads the level index from the preferences, so the new index must be stored
    // before this call.
    startLevel();
    reklamCikar();
}

void GameController::reklamCikar() { InterstitialPacing(*this).afterLevelChange(); }

std::vector<TilePair> GameController::createRandomTypes() {
    return RowGenerator::createRandomTypes(random(), currentLine);
}

bool GameController::getTypesFromSeed(std::vector<TilePair>& out) { return rows().readLevel(out); }

void GameController::createBoxes(const std::vector<TilePair>& types, int startLine) {
    rows().createBoxes(types, startLine);
}

void GameController::controllBoxTypes(int boxType, int health, Node* parent) {
    if (boxType >= 1 && boxType <= 10) createBox(boxType, health, parent);
}

void GameController::createBox(int type, int health, Node* parent) { rows().createBox(type, health, parent); }

void GameController::feedEndlessRow() { rows().feedEndlessRow(); }

void GameController::showCurrentLine() { view().showCurrentLine(currentLine); }

void GameController::showScore() { view().showScore(totalPoint + currentRoundPoint); }

// The link sets the state to Aiming before calling this, so that a loss during the slide can
// replace it with Lost and stay.
void GameController::checkEveryRound() {
    alttanasilCooldown = true;
    boxesScript* bs = boxesScript::instance;
    if (bs) bs->destroyedBoxes.clear();
    if (unlimitedMode) {
        Prefs& p = prefs();
        // The line counted is the one about to be added: with currentLine at 7, the value 8 is
        // compared, shown and, if the best is lower, stored before feedEndlessRow runs.
        if (StoredProgress::count(p, key::maxLineCount) < currentLine + 1) {
            p.setInt(key::maxLineCount, currentLine + 1);
            view().showBestLine(currentLine + 1);
        }
        view().showCurrentLine(currentLine + 1);
        feedEndlessRow();
        PlayReserve(*this).forNewRow();
    }
    if (bs) {
        // Taken after feedEndlessRow, so that the bricks of a new row are recorded for the coming
        // volley as well.
        bs->setBoxesLastRoundHealths();
        rows().settleTiles(geriAlindi);
    }
    // A volley taken back skips the slide, the banking of points and the reset of the ball count,
    // so it can be played again from the same field.
    if (!geriAlindi) {
        if (bs) bs->boxlariKaydir(0);
        prefs().setInt(key::sekentop, 0);
        if (Node* mb = mainBall.get())
            if (Node* marker = mb->child(1)) marker->setActive(false);
        // Banking moves the round's points without changing the sum on screen: 120 banked and 30
        // running become 150 and 0.
        totalPoint += currentRoundPoint;
        currentRoundPoint = 0;
        // addBallsDirectly clears the flag and a launch sets it again, so balls added before a
        // launch last for that volley: with ballshootCount at 10, a volley of 60 goes back to 10.
        // Balls added after the launch leave the flag false, and the raised count stands for the
        // next volley.
        if (toplarEskihalineDonmeliMi && ShootSc::instance) {
            ShootSc::instance->ballcount = ShootSc::instance->ballshootCount;
            ShootSc::instance->setBallCountText(ShootSc::instance->ballcount);
        }
    }
    // Cleared last, because settleTiles and the branch above still read it.
    geriAlindi = false;
}

void GameController::controllProgress() {
    const int left = boxesScript::instance ? static_cast<int>(boxesScript::instance->boxes.size()) : 0;
    // Progress is the share of bricks gone: with 20 at the start and 5 left it is 15 / 20 = 0.75.
    // A total of 0, as for a level that could not be read, gives 0 instead of a division by zero.
    const float p =
        totalBoxCount > 0 ? static_cast<float>(totalBoxCount - left) / static_cast<float>(totalBoxCount) : 0.0f;
    starcount = view().showProgress(p, starcount);
}

void GameController::controllWin() {
    if (unlimitedMode) return;
    boxesScript* bs = boxesScript::instance;
    // An empty list alone is no win, since a field that never got its rows is empty too;
    // levelStarted rules that out. isgameend keeps a level that is already won from being won
    // twice.
    if (!isgameend() && bs && bs->boxes.empty() && levelStarted()) {
        const int level = StoredProgress::activeLevel(prefs());
        if (analyticsEvents::instance && !playtest()) analyticsEvents::instance->logLevelComplete(level);
        logInfo("win level {}", level);
        if (ShootSc::instance) ShootSc::instance->ballDowsFunction();
        if (winloseScript) {
            // The round of the winning volley is not banked yet, so its running points are added
            // here.
            winloseScript->showScore(totalPoint + currentRoundPoint);
            winloseScript->win(starcount);
        }
        view().showWinLevelLabel(level);
        // The wheel opens itself when a spin is due; otherwise a gift this win earned does.
        if (!playtest()) {
            const bool wheel = carkScript::instance && carkScript::instance->opencarkAutoSc();
            if (!wheel && winloseScript && winloseScript->giftEarned && GiftScript::instance)
                GiftScript::instance->openGiftAuto();
        }
        setLevelState(LevelState::Won);
    }
    if (ShootSc::instance) ShootSc::instance->launchedBall = 0;
}

void GameController::gameOver() {
    if (winloseScript) winloseScript->lose();
    if (ShootSc::instance) ShootSc::instance->launchedBall = 0;
    setLevelState(LevelState::Lost);
    createAndbreakFakeBalls();
}

void GameController::showAwesomeText() { view().showPraise(textCombo); }

// The order matters: points come first, so the win screen includes the last brick, and the brick
// leaves the list before controllProgress and controllWin read it. The node is hidden and noted in
// destroyedBoxes rather than destroyed, because a take-back may need it again.
void GameController::destroyBox(Node* gelenBox) {
    if (!gelenBox) return;
    if (!unlimitedMode) createPoint(gelenBox);
    effects().playPooled(gelenBox->position());
    const NodeRef ref(gelenBox);
    if (boxesScript* bs = boxesScript::instance) {
        bs->destroyedBoxes.push_back(ref);
        std::erase(bs->boxes, ref);
    }
    // The lights are told separately, since leaving the field's list does not reach what they hold
    // of this brick.
    for (const NodeRef& l : lightList)
        if (Node* ln = l.get())
            if (auto* light = ln->getComponent<lightScript>()) light->forgetBox(ref);
    gelenBox->setActive(false);
    controllProgress();
    controllWin();
}

void GameController::createPoint(Node* gelenBox) {
    // The worth grows by 10 with each brick: the first three of a volley give 10, 20 and 30,
    // together 60. The pop-up and the sum use combo before it is raised. textCombo starts at 1, so
    // praise is asked for from the fifth brick on.
    effects().popUp(gelenBox->position(), combo * 10);
    currentRoundPoint += combo * 10;
    showScore();
    ++combo;
    ++textCombo;
    if (textCombo >= 6) showAwesomeText();
}

// Unlike destroyBox, this destroys the node and leaves no entry in destroyedBoxes, so the brick
// can't come back with a take-back. It also skips the win check, so replacing the last brick
// doesn't win the level.
void GameController::destroyAllBoxes(Node* gelenBox) {
    if (!gelenBox) return;
    effects().playOneOff(gelenBox->position());
    if (boxesScript* bs = boxesScript::instance) std::erase(bs->boxes, NodeRef(gelenBox));
    world().destroy(gelenBox);
    controllProgress();
}

void GameController::createAndbreakFakeBalls() { effects().breakUpVisibleBricks(); }

void GameController::newExplosiveAnimation(Node* newExplosive) {
    if (newExplosive) startRoutine(BreakEffects::explosiveAnimation(*this, newExplosive));
}

void GameController::waitandSetActive(Node* gelenObj, float seconds) {
    if (gelenObj) startRoutine(deactivateAfter(gelenObj, seconds));
}

// The object is held by reference, not by pointer, because it may be destroyed during the wait;
// get() then gives null and nothing happens.
Routine GameController::deactivateAfter(NodeRef obj, float seconds) {
    co_await wait(seconds);
    if (Node* n = obj.get()) n->setActive(false);
}

void GameController::showAltPanel(bool powerUpsShown) { view().showAltPanel(powerUpsShown); }

void GameController::toplariCekStart(std::vector<ballScript*> ballList, Vec2 ballshitposition, bool collusion,
                                     Vec2 mainPosition) {
    // Handles are made before the routine starts, since a ball may go away while the gathering
    // runs over several frames and a plain pointer would dangle.
    std::vector<Handle<ballScript>> handles(ballList.begin(), ballList.end());
    startRoutine(BallGathering::toplariCek(*this, std::move(handles), ballshitposition, collusion, mainPosition));
}

void GameController::gatherLandedBall(ballScript* ball, Vec2 landing) {
    startRoutine(BallGathering::gatherLanded(*this, ball, landing));
}

void GameController::mainBallGlowEffect(int) {
    if (mainBallGlowAnimation) mainBallGlowAnimation->play("glow");
}

// These five calls end in PowerUpActions::use, as a press on a linked button does, so both ways
// follow the same rules and return the same refusals.
PowerUpRefusal GameController::alttanSil() { return powerUps().use(PowerUp::alttanSil); }

PowerUpRefusal GameController::patlayantop() { return powerUps().use(PowerUp::patlayanTop); }

PowerUpRefusal GameController::sekentop() { return powerUps().use(PowerUp::sekenTop); }

PowerUpRefusal GameController::moreBalls(int plus) { return powerUps().use(PowerUp::moreBalls, plus); }

PowerUpRefusal GameController::geriAl() { return powerUps().use(PowerUp::geriAl); }

void GameController::setAlttansilCooldown() {
    // A lock still running is stopped first; left alone, it would end during the new one and cut
    // its half second short.
    stopRoutine(lock_);
    lock_ = startRoutine(PowerUpActions::lock(*this));
}

void GameController::showPowerUpStock() {
    if (powerUpScript* bar = powerUpScript::instance) bar->controllCounts();
    // Without a power-up bar the take-back button still gets a price, the default one.
    const int price =
        powerUpScript::instance ? powerUpScript::instance->rewindPrice : powerUpScript::defaultPrice(PowerUp::geriAl);
    view().showTakeBackStock(prefs().getInt(key::rewindStock), price);
}

void GameController::addBallsDirectly(int plus) {
    // Keeps a round that settles before the next launch from setting the count back and losing the
    // added balls.
    toplarEskihalineDonmeliMi = false;
    if (ShootSc* s = ShootSc::instance) {
        s->ballcount += plus;
        s->yenitoplarEkle();
    }
}

void GameController::moreBallsGecici(int plus) {
    addBallsDirectly(plus);
    if (ShootSc* s = ShootSc::instance) s->setBallCountText(s->ballcount);
}

void GameController::moreBallsGecici() {
    // Twice the current count is added on top of it, so 10 balls become 30.
    if (ShootSc* s = ShootSc::instance) moreBallsGecici(2 * s->ballcount);
}

void GameController::alttanUcSil() {
    // The step up comes before the routine, so the rows are cleared from the field's raised
    // position. The state is still Lost at this point; resumeAfterContinue is what leaves it.
    if (boxesScript* bs = boxesScript::instance) bs->boxlariKaydir(-1);
    startRoutine(ContinueRows::ucSatirSil(*this));
}

void GameController::alttanucsilSatinAl() { AdOffers(*this).buyContinue(); }
void GameController::alttanSilAd() { AdOffers(*this).continueForVideo(); }
void GameController::addBallsAd(Node* butonGO) { AdOffers(*this).ballsForVideo(butonGO); }
void GameController::getCoinAdInLevel(int count) { AdOffers(*this).coinsForVideo(count); }
void GameController::setInteractableButton(Node* button) { AdOffers(*this).setInteractableButton(button); }

// While the state is Lost, controllWin refuses a win even when the continue's lines break the last
// brick. Moving to Aiming here opens that check again along with launching.
void GameController::resumeAfterContinue() {
    // A continue is the one way out of a loss other than the next start.
    if (state_ == LevelState::Lost) setLevelState(LevelState::Aiming);
    if (Aiming::instance) Aiming::instance->setCanTouch();
}

Node* GameController::readiedHolder() {
    // The reference is asked first, so the node is made on the first call and reused; were it ever
    // destroyed, the next call would make a new one.
    if (Node* h = readiedHolder_.get()) return h;
    // Active, so that a copy wakes when it is made, as one made in play does; the copies themselves are hidden.
    Node* h = node()->createChild("readied");
    readiedHolder_ = h;
    return h;
}

void GameController::refreshCoins() {
    if (coinText) coinText->setText(std::to_string(prefs().getInt(key::coin)));
}

}  // namespace nv
