/*
 * Plays the game by itself through touches. Each update first feeds out one queued touch; with
 * none waiting it refreshes the run's record and advances a phase machine: ready, launching,
 * flying, powering up, ended, continuing, restarting. A press is never taken as proof: the next
 * phase watches the level state, or the coins and stock, until the effect shows or a timeout runs
 * out, and several timeouts end in a direct call to the game. The runs pile up in one list whose
 * last entry is the current run, so that entry must be opened before its volleys and power-ups are
 * counted.
 */
#include "game/autoplay_bot.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/camera.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/button.hpp"
#include "field/aiming.hpp"
#include "field/boxes_script.hpp"
#include "field/power_up_button.hpp"
#include "field/power_up_script.hpp"
#include "field/shoot_sc.hpp"
#include "game/field_glance.hpp"
#include "game/game_controller.hpp"
#include "game/planner_aim.hpp"
#include "game/player_aim.hpp"
#include "game/power_up_actions.hpp"
#include "game/table_view.hpp"
#include "screens/win_lose_menu_script.hpp"
#include "services/pref_keys.hpp"
#include "services/stored_progress.hpp"

namespace nv {

namespace {
constexpr float kTouchReach = 30;          // world units from the launch point to the finger, when it fits
constexpr float kScreenMargin = 4;         // pixels kept clear of the screen's edges
constexpr double kLaunchTimeout = 1.0;     // real seconds for a release to turn into a volley
constexpr double kRecallTimeout = 3.0;     // real seconds for a recall press to bring the balls back
constexpr double kButtonTimeout = 2.0;     // real seconds for an end-screen button to start the next run
constexpr double kContinueTimeout = 10.0;  // real seconds for a continue to clear its rows and let the bot aim
// Counted in a row: a volley that starts sets the count back to 0.
constexpr int kMaxFailedLaunches = 3;
constexpr double kPowerUpTimeout = 1.0;  // real seconds for a power-up's press to be paid
constexpr double kPowerUpSettle = 1.5;   // real seconds for a paid power-up to do its work (a cleared row's slide)

// The button a finger presses for `kind`: the bar's (the first of its two clear-row buttons) or the take-back.
Node* buttonNodeFor(PowerUp kind) {
    // The take-back button hangs on the game controller, not on the power-up bar, so it is looked
    // up before the bar is needed.
    if (kind == PowerUp::geriAl) {
        const GameController* gc = GameController::instance;
        return gc && gc->geriAlButton ? gc->geriAlButton->node() : nullptr;
    }
    const powerUpScript* bar = powerUpScript::instance;
    if (!bar) return nullptr;
    switch (kind) {
        case PowerUp::alttanSil:
            return bar->alttanSil[0].get();
        case PowerUp::patlayanTop:
            return bar->patlayanTop.get();
        case PowerUp::sekenTop:
            return bar->sekenTop.get();
        case PowerUp::moreBalls:
            return bar->moreBalls.get();
        case PowerUp::geriAl:
            break;
    }
    return nullptr;
}

// The button is on screen, takes presses, and does not show its power-up refused.
bool offeredNow(PowerUp kind) {
    Node* n = buttonNodeFor(kind);
    if (!n || !n->activeInHierarchy()) return false;
    const auto* button = n->getComponent<Button>();
    const auto* power = n->getComponent<PowerUpButton>();
    return button && button->interactable() && power && power->refusal() == PowerUpRefusal::None &&
           !power->looksDisabled();
}

// Spreads a small seed over the whole state, so seeds 1 and 2 play unrelated games.
uint64_t mixSeed(uint64_t x) {
    // Each step here can be undone (an addition, shifts folded in by xor, multiplications by odd
    // numbers), so two different seeds can never end in the same state.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}
}  // namespace

const char* botName(BotKind kind) { return kind == BotKind::Planner ? "planner" : "player"; }

std::optional<BotKind> botNamed(const std::string& name) {
    if (name == "player") return BotKind::Player;
    if (name == "planner") return BotKind::Planner;
    return std::nullopt;
}

// Takes over the settings and the random state only. The record of runs, the touch queue and the
// phase belong to one bot's play and start afresh in the copy.
AutoplayBot::AutoplayBot(const AutoplayBot& o)
    : SceneInstance(o), kind(o.kind), volleyLimit(o.volleyLimit), restartAfterEnd(o.restartAfterEnd),
      recallAfter(o.recallAfter), endPause(o.endPause), settleTime(o.settleTime), usesPowerUps(o.usesPowerUps),
      rng_(o.rng_) {}

AutoplayBot* AutoplayBot::attach(World& world, BotKind kind, uint64_t seed) {
    Node* n = world.createNode("autoplayBot");
    auto* bot = n->addComponent<AutoplayBot>();
    bot->kind = kind;
    bot->setSeed(seed);
    bot->runs_.reserve(kExpectedRuns);
    bot->shots_.reserve(kExpectedShots);
    return bot;
}

void AutoplayBot::setSeed(uint64_t seed) { rng_.setSeed(mixSeed(seed)); }

// Runs end in order, so the first one to end after the call sits at index `before`: with 2
// finished runs it is runs_[2]. A loss is returned as soon as it is recorded, even if a continue
// would reopen it later. When the frames run out the latest run comes back as it stands, perhaps
// still Playing.
BotRun AutoplayBot::playToEnd(World& world, uint64_t maxFrames) {
    AutoplayBot* bot = instance;
    if (!bot) return {};
    const int before = bot->finishedRuns();
    for (uint64_t i = 0; i < maxFrames; ++i) {
        world.step(1);
        // A step can replace or remove the bot, so the instance is read again after each one and
        // the old pointer is not used.
        bot = instance;
        if (!bot) return {};
        if (bot->finishedRuns() > before) return bot->runs_[static_cast<size_t>(before)];
    }
    return bot->runs_.empty() ? BotRun{} : bot->runs_.back();
}

// The number can fall: buying a continue puts a lost run back to Playing.
int AutoplayBot::finishedRuns() const {
    return static_cast<int>(
        std::count_if(runs_.begin(), runs_.end(), [](const BotRun& r) { return r.outcome != BotOutcome::Playing; }));
}

std::vector<std::string> AutoplayBot::summary() const {
    std::vector<std::string> lines;
    for (const BotRun& r : runs_) lines.push_back(r.line());
    return lines;
}

// Timeouts are measured in unscaled time, so a change of the game's time scale neither stretches
// nor shortens them.
double AutoplayBot::realNow() const { return time().unscaledTime; }

void AutoplayBot::update() {
    if (phase_ == Phase::Stopped) return;
    // One touch leaves per update, so a press and its release fall in different frames. Returning
    // here keeps the bot from judging the game or starting another gesture before the current one
    // is complete.
    if (scriptCount_ > 0) {
        const ScriptedTouch t = script_[scriptHead_];
        scriptHead_ = (scriptHead_ + 1) % kScriptRoom;
        --scriptCount_;
        input().pushTouch(kFinger, t.position, t.phase);
        return;
    }
    GameController* gc = GameController::instance;
    ShootSc* launcher = ShootSc::instance;
    if (!gc || !launcher) return;
    trackRun();
    // Checked in every phase that gets here, because a take-back is pressed while the volley flies
    // and the phase stays Flying.
    if (pending_.active) confirmPowerUp();
    const LevelState state = gc->levelState();
    const bool ended = levelEnded(state);
    const double now = realNow();
    switch (phase_) {
        case Phase::Ready: {
            if (ended) {
                closeRun(endOutcome());
                return;
            }
            if (state == LevelState::NotStarted) {
                // The level could not be read: nothing will ever become playable.
                if (!runOpen_) {
                    // A level that never started has no record yet; one is made here so that the
                    // failure still appears in the summary.
                    BotRun r;
                    r.levelIndex = StoredProgress::activeLevel(prefs());
                    r.endless = gc->unlimitedMode;
                    runs_.push_back(r);
                    runOpen_ = true;
                }
                closeRun(BotOutcome::NotStarted);
                // Must follow closeRun, which sets the phase to Ended.
                phase_ = Phase::Stopped;
                world().quit();
                return;
            }
            Aiming* aim = Aiming::instance;
            const bool canAim = state == LevelState::Aiming && aim && aim->canTouch && time().timeScale > 0;
            if (!canAim) {
                // The settle time has to pass without a break: one frame in which aiming is
                // impossible starts it again from 0.
                readyFor_ = 0;
                return;
            }
            readyFor_ += time().deltaTime;
            if (readyFor_ < settleTime) return;
            // Power-ups come before the aim, at most one attempt per volley, since a power-up can
            // change the table the aim is chosen for.
            if (!spentThisVolley_ && spendBeforeVolley()) return;
            shoot();
            return;
        }
        case Phase::Launching:
            // Leaving Aiming is the proof that the release was taken. The volley is counted here
            // and not in shoot(), so a failed release does not use up the volley limit.
            if (state != LevelState::Aiming) {
                ++volleys_;
                if (runOpen_) ++runs_.back().volleys;
                phase_ = Phase::Flying;
                phaseSince_ = now;
                recallPressed_ = false;
                failedLaunches_ = 0;
                spentThisVolley_ = false;
                takeBackTried_ = false;
            } else if (ended || now - phaseSince_ > kLaunchTimeout) {
                if (!ended) {
                    ++failedLaunches_;
                    logWarning("autoplay: a release did not start a volley (attempt {})", failedLaunches_);
                }
                // The next attempt goes through Ready again, with a full settle time and a newly
                // chosen aim.
                phase_ = Phase::Ready;
                readyFor_ = 0;
                if (failedLaunches_ >= kMaxFailedLaunches) {
                    logError("autoplay: the game does not take the bot's touches; the bot stops");
                    phase_ = Phase::Stopped;
                    world().quit();  // a run bound to a volley count would otherwise never end
                }
            }
            return;
        case Phase::Flying:
            if (ended || state == LevelState::Aiming) {
                settleVolley();
                return;
            }
            watchVolley();
            // The button is pressed once per volley. If the balls are not coming down 3 s later
            // the launcher is told directly, and again every 3 s while that stays so. With
            // recallAfter at 20, the press comes at 20 s and the first direct call just after 23
            // s.
            if (!recallPressed_ && now - phaseSince_ >= recallAfter) {
                logInfo("autoplay: volley {} still running after {} s; pressing recall", volleys_, recallAfter);
                if (!pressButtonOf(gc->downButton ? gc->downButton->node() : nullptr)) {
                    logWarning("autoplay: the recall button cannot be pressed; recalling directly");
                    launcher->ballDowsFunction();
                }
                recallPressed_ = true;
                recallAt_ = now;
            } else if (recallPressed_ && now - recallAt_ > kRecallTimeout && !launcher->ballsdowning) {
                logWarning("autoplay: the recall button did not bring the balls back; recalling directly");
                launcher->ballDowsFunction();
                recallAt_ = now;
            }
            return;
        case Phase::PoweringUp:
            // A cleared row may have been the last: the Ready phase closes the run.
            if (ended) {
                // The settle time counts from the payment, since confirmPowerUp restarts
                // phaseSince_. Paid 0.2 s after the press, the bot waits until 1.7 s. A press that
                // is not taken is given up after 1 s, and the phase then ends 1.5 s after the
                // press.
                phase_ = Phase::Ready;
            } else if (!pending_.active && now - phaseSince_ >= kPowerUpSettle) {
                phase_ = Phase::Ready;
                readyFor_ = 0;
            }
            return;
        case Phase::Ended:
            if (!ended) {
                // Someone else pressed a button of the end screen first.
                phase_ = Phase::Ready;
                readyFor_ = 0;
            } else if (restartAfterEnd && now - phaseSince_ >= endPause) {
                // With restartAfterEnd off the bot stays in this phase until something else starts
                // a level.
                moveOnAfterEnd();
            }
            return;
        case Phase::Continuing:
            if (!ended) {
                phase_ = Phase::Ready;
                readyFor_ = 0;
            } else if (now - phaseSince_ > kContinueTimeout) {
                logWarning("autoplay: the continue did not bring the level back; the run is lost");
                // The run was reopened when the continue was pressed, so it has to be closed a
                // second time; the continue stays counted in its record.
                closeRun(BotOutcome::Lost);
            }
            return;
        case Phase::Restarting:
            if (!ended) {
                phase_ = Phase::Ready;
                readyFor_ = 0;
            } else if (now - phaseSince_ > kButtonTimeout) {
                logWarning("autoplay: the end screen's button did not start a new run; starting it directly");
                const bool won = !runs_.empty() && runs_.back().outcome == BotOutcome::Won;
                if (won)
                    gc->nextLevel();
                else
                    gc->restartLevel();
                // Restarting the clock spaces further direct starts 2 s apart should the level
                // still show as ended.
                phaseSince_ = now;
            }
            return;
        case Phase::Stopped:
            return;
    }
}

// Opens a record the first time a started level is seen that has not ended, then refreshes its
// figures on each call. The brick count is taken only at that opening, as later it would no longer
// be the start's. A continued run is still open and therefore keeps its record.
void AutoplayBot::trackRun() {
    GameController* gc = GameController::instance;
    if (!gc) return;
    if (!runOpen_ && !levelEnded(gc->levelState()) && gc->levelStarted()) {
        BotRun r;
        r.endless = gc->unlimitedMode;
        r.bricksAtStart = boxesScript::instance ? static_cast<int>(boxesScript::instance->boxes.size()) : 0;
        r.levelIndex = r.endless ? -1 : StoredProgress::activeLevel(prefs());
        runs_.push_back(r);
        runOpen_ = true;
    }
    if (!runOpen_) return;
    BotRun& r = runs_.back();
    r.stars = gc->starcount;
    // The points of the current round are held apart from the total, so both are added to have the
    // score right in mid-round.
    r.score = gc->totalPoint + gc->currentRoundPoint;
    r.bestLine = StoredProgress::count(prefs(), key::maxLineCount);
}

// The figures are refreshed before the record closes, because trackRun leaves a closed one alone.
// The phase moves to Ended even when no run was open.
void AutoplayBot::closeRun(BotOutcome outcome) {
    if (runOpen_) {
        trackRun();
        runs_.back().outcome = outcome;
        runOpen_ = false;
        logInfo("{}", runs_.back().line());
    }
    phase_ = Phase::Ended;
    phaseSince_ = realNow();
}

// An endless run can only end as Lost, and so does a level whose brick list is not there.
BotOutcome AutoplayBot::endOutcome() const {
    // Only a level whose last brick broke is won; a loss leaves the broken-up bricks in the list.
    const GameController* gc = GameController::instance;
    const bool cleared = boxesScript::instance && boxesScript::instance->boxes.empty();
    return gc && !gc->unlimitedMode && cleared ? BotOutcome::Won : BotOutcome::Lost;
}

void AutoplayBot::settleVolley() {
    GameController* gc = GameController::instance;
    if (gc && levelEnded(gc->levelState()))
        closeRun(endOutcome());
    else
        phase_ = Phase::Ready;
    readyFor_ = 0;
    // volleys_ runs on across levels, and a limit of 0 means none. This check comes last so that
    // Stopped overrides the phase chosen above; a run cut short here stays Playing, with its
    // figures brought up to date.
    if (volleyLimit > 0 && volleys_ >= volleyLimit) {
        trackRun();
        phase_ = Phase::Stopped;
        world().quit();
    }
}

// With no aim to play it returns with the phase still Ready, so the next update tries again.
void AutoplayBot::shoot() {
    ShootSc* launcher = ShootSc::instance;
    const std::optional<Vec2> dir = chooseAim();
    if (!launcher || !dir) return;
    const Vec2 origin = launcher->node()->position().xy();
    const Vec2 p = touchPointFor(origin, *dir);
    // Down, a move as the finger settles, up: the aim launches on the release.
    shots_.push_back(*dir);
    // Read before the touch, while the table is as the volley will find it; watchVolley later
    // compares the flight against this value.
    lastChanceAtLaunch_ = FieldGlance::now().lastChanceHealth;
    input().pushTouch(kFinger, p, TouchPhase::Began);
    queueTouch(p, TouchPhase::Moved);
    queueTouch(p, TouchPhase::Ended);
    phase_ = Phase::Launching;
    // The release reaches the aim two frames from now; the timeout counts from then.
    phaseSince_ = realNow() + 2.0 / 60.0;
}

// The queue is a ring: the new touch goes scriptCount_ places after the head, wrapping at the end.
// In a ring of 8 with the head at 6 and 3 waiting, it lands in slot 1.
void AutoplayBot::queueTouch(Vec2 position, TouchPhase phase) {
    if (scriptCount_ == kScriptRoom) {
        logWarning("autoplay: the touch queue is full; a touch was dropped");
        return;
    }
    script_[(scriptHead_ + scriptCount_) % kScriptRoom] = {position, phase};
    ++scriptCount_;
}

// Presses the middle of the node's rectangle, now, and leaves the release to the next update. The
// node must not be null; pressButtonOf and pressPowerUp check that first.
void AutoplayBot::pressNode(Node* target) {
    const Rect r = RectTransform::of(target)->worldRect();
    const Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    input().pushTouch(kFinger, centre, TouchPhase::Began);
    queueTouch(centre, TouchPhase::Ended);
}

// False means that no touch was sent, so the caller may act directly instead. True says only that
// the press is under way, not that the game took it.
bool AutoplayBot::pressButtonOf(Node* target) {
    if (!target || !target->activeInHierarchy()) return false;
    auto* button = target->getComponent<Button>();
    if (!button || !button->interactable()) return false;
    pressNode(target);
    return true;
}

// Reopens the last run after a loss if it is a level, has continues left, is far enough along and
// the purse covers the price. Nothing in the record changes unless the button could be pressed.
bool AutoplayBot::buyContinue() {
    const GameController* gc = GameController::instance;
    const WinLoseMenuScript* screens = WinLoseMenuScript::instance;
    if (runs_.empty() || !gc || !screens || !boxesScript::instance) return false;
    BotRun& r = runs_.back();
    if (r.outcome != BotOutcome::Lost || r.endless || r.continues >= kMostContinues || r.bricksAtStart <= 0)
        return false;
    // With 40 bricks at the start and 6 left, 1 - 6/40 gives 0.85 broken. The check on
    // bricksAtStart above keeps this from dividing by 0.
    const double broken = 1.0 - double(boxesScript::instance->boxes.size()) / r.bricksAtStart;
    if (broken < kContinueFrom || prefs().getInt("coin") < GameController::kContinuePrice) return false;
    Node* lose = screens->loseMenu.get();
    if (!pressButtonOf(lose ? lose->findInChildren("clearForCoins", false) : nullptr)) return false;
    // The run goes on: it ends again with a win or a second loss.
    r.outcome = BotOutcome::Playing;
    ++r.continues;
    // With the run open again trackRun goes on filling this record; otherwise it would add a
    // second one for the same level.
    runOpen_ = true;
    phase_ = Phase::Continuing;
    phaseSince_ = realNow();
    logInfo("autoplay: a continue for {} coins, {}% of the bricks broken", GameController::kContinuePrice,
            std::lround(broken * 100));
    return true;
}

Wallet AutoplayBot::wallet() const {
    Wallet w;
    const Prefs& p = prefs();
    w.coins = p.getInt(key::coin);
    // The coins of a continue stay in the purse while the run may still buy one.
    const bool continueAhead = !runs_.empty() && !runs_.back().endless && runs_.back().continues < kMostContinues;
    w.reserve = continueAhead ? GameController::kContinuePrice : 0;
    // The kinds' enum values serve as indices, so they must run from 0 to kPowerUpKinds - 1
    // without gaps. BotRun's powerUps counts are indexed the same way.
    for (size_t k = 0; k < kPowerUpKinds; ++k) {
        const auto kind = static_cast<PowerUp>(k);
        w.stock[k] = p.getInt(PowerUpActions::stockKey(kind));
        w.price[k] = PowerUpActions::priceOf(kind);
        w.offered[k] = offeredNow(kind);
    }
    return w;
}

bool AutoplayBot::powerUpsInPlay() const {
    // Level play only: the endless mode has no end in sight to spend for, and a play-test's power-ups are free,
    // so spending there would say nothing of coins (its grid is played as drawn).
    return usesPowerUps && runOpen_ && !runs_.back().endless && !pending_.active && !GameController::playtest();
}

bool AutoplayBot::spendBeforeVolley() {
    if (!powerUpsInPlay()) return false;
    // An open run is assured by powerUpsInPlay, so runs_.back() exists here.
    const std::optional<PowerUp> kind =
        CarefulSpending::beforeVolley(FieldGlance::now(), runs_.back().bricksAtStart, wallet());
    if (!kind || !pressPowerUp(*kind)) return false;
    // Set as soon as the press is sent, not once it is paid, so a button that does not respond is
    // not pressed again before this volley. The launch clears it.
    spentThisVolley_ = true;
    phase_ = Phase::PoweringUp;
    phaseSince_ = realNow();
    return true;
}

// Looks for a volley worth taking back while it flies. Once a recall has been pressed or the balls
// are coming down, it is left to finish.
void AutoplayBot::watchVolley() {
    // Only a volley that left with a brick at the line can go plainly wrong.
    if (lastChanceAtLaunch_ <= 0 || takeBackTried_ || recallPressed_ || !powerUpsInPlay()) return;
    const ShootSc* launcher = ShootSc::instance;
    if (!launcher || launcher->ballsdowning) return;
    if (!CarefulSpending::takeBack(lastChanceAtLaunch_, FieldGlance::now(), launcher->launchedBall,
                                   launcher->destroyedcount, wallet()))
        return;
    // Set before the press and whatever its result, so a volley gets one take-back attempt at
    // most.
    takeBackTried_ = true;
    pressPowerUp(PowerUp::geriAl);
}

bool AutoplayBot::pressPowerUp(PowerUp kind) {
    if (!offeredNow(kind)) return false;
    // Coins and stock are noted before the touch goes out, because confirmPowerUp recognises the
    // payment by a drop below these values.
    pending_ = {.active = true,
                .kind = kind,
                .coins = prefs().getInt(key::coin),
                .stock = prefs().getInt(PowerUpActions::stockKey(kind)),
                .since = realNow()};
    pressNode(buttonNodeFor(kind));
    return true;
}

// Either drop counts as paid. Stock going from 2 to 1 is logged as taken from the stock; with the
// stock unchanged and coins going from 300 to 200, the log says 100 coins.
void AutoplayBot::confirmPowerUp() {
    const int coins = prefs().getInt(key::coin);
    const int stock = prefs().getInt(PowerUpActions::stockKey(pending_.kind));
    if (coins < pending_.coins || stock < pending_.stock) {
        pending_.active = false;
        if (runOpen_) ++runs_.back().powerUps[static_cast<size_t>(pending_.kind)];
        if (stock < pending_.stock)
            logInfo("autoplay: {} from the stock", powerUpWord(pending_.kind));
        else
            logInfo("autoplay: {} for {} coins", powerUpWord(pending_.kind), pending_.coins - coins);
        if (phase_ == Phase::PoweringUp) phaseSince_ = realNow();  // its work begins now
    } else if (realNow() - pending_.since > kPowerUpTimeout) {
        pending_.active = false;
        logWarning("autoplay: the {} button did not take the press", powerUpWord(pending_.kind));
    }
}

// Tries the ways on in order: a continue after a loss, then the end screen's own button, then a
// direct start.
void AutoplayBot::moveOnAfterEnd() {
    GameController* gc = GameController::instance;
    WinLoseMenuScript* screens = WinLoseMenuScript::instance;
    const bool won = !runs_.empty() && runs_.back().outcome == BotOutcome::Won;
    if (!won && buyContinue()) return;
    Node* target = nullptr;
    if (screens) {
        if (won && screens->nextButton)
            target = screens->nextButton->node();
        else if (!won)
            if (Node* lose = screens->loseMenu.get()) target = lose->findInChildren("retry", false);
    }
    // Set before the press, so the Restarting phase watches the outcome whether the button or a
    // direct call starts the run. A continue has set its own phase and returned already.
    phase_ = Phase::Restarting;
    phaseSince_ = realNow();
    if (pressButtonOf(target)) return;
    // After a win the wheel or the gift holds the next button while it opens by itself; the bot passes them by.
    const Button* held = target && target->activeInHierarchy() ? target->getComponent<Button>() : nullptr;
    if (won && held)
        logInfo("autoplay: the next-level button waits for the wheel or the gift; starting the next run directly");
    else
        logWarning("autoplay: no {} button to press; starting the next run directly", won ? "next-level" : "retry");
    if (!gc) return;
    if (won)
        gc->nextLevel();
    else
        gc->restartLevel();
}

// Both kinds draw on the same generator, so the seed matters to either. The player judges
// directions by the preview of the game's own aim.
std::optional<Vec2> AutoplayBot::chooseAim() {
    if (kind == BotKind::Planner) return planner_.choose(world(), rng_);
    const Aiming* aim = Aiming::instance;
    if (!aim) return std::nullopt;
    const std::optional<PlayerAim::Choice> c = PlayerAim::choose(
        TableView::capture(), [aim](Vec2 d) { return aim->previewAlong(d); }, rng_);
    if (!c) return std::nullopt;
    return c->played;
}

// Turns a direction into a screen point for the finger; without a camera it can only give back the
// origin.
Vec2 AutoplayBot::touchPointFor(Vec2 origin, Vec2 direction) const {
    Camera* cam = world().mainCamera;
    Aiming* aim = Aiming::instance;
    if (!cam) return origin;
    const Screen& screen = world().screen;
    // With no top line the limit is the largest float, so the height test below rejects nothing.
    const float top = aim && aim->ustCizgi ? aim->ustCizgi->position().y : std::numeric_limits<float>::max();
    const Vec2 d = direction.normalized();
    // Used when no reach fits: one world unit along the aim, not checked against the line or the
    // margins.
    Vec2 fallback = cam->worldToScreenPoint({origin.x + d.x, origin.y + d.y, 0}).xy();
    // The finger goes as far along the aim as the field and the screen allow: the further, the finer the aim.
    for (float reach = kTouchReach; reach > 0.5f; reach *= 0.8f) {
        // The reach shrinks by a fifth each time: 30, 24, 19.2 and so on down to about 0.54, 19
        // tries at most. A point is skipped if it lies less than one unit below the top line or
        // inside the screen margin.
        const Vec2 w = origin + d * reach;
        if (w.y >= top - 1) continue;
        const Vec3 s = cam->worldToScreenPoint({w.x, w.y, 0});
        if (s.x < kScreenMargin || s.x > static_cast<float>(screen.width) - kScreenMargin || s.y < kScreenMargin ||
            s.y > static_cast<float>(screen.height) - kScreenMargin)
            continue;
        return s.xy();
    }
    return fallback;
}

}  // namespace nv
