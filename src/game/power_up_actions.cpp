/*
 * Decides whether a power-up can be used, takes its payment and carries out its effect. use() goes
 * through check(), which tests the game's state before the means to pay, then pay(), and only then
 * the effect, so a refusal changes nothing. Arming the bouncing ball, adding balls and taking back
 * act at once; clearing a row and converting bricks go on as routines on the controller, and keep
 * the run once their work is done. The flag alttanasilCooldown reads the other way round from its
 * name: true means the lock is open.
 */
#include "game/power_up_actions.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "economy/market_script.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "field/box_script.hpp"
#include "field/boxes_script.hpp"
#include "field/light_script.hpp"
#include "field/power_up_script.hpp"
#include "field/shoot_sc.hpp"
#include "game/game_controller.hpp"
#include "game/power_up_payment.hpp"
#include "game/run_keeper.hpp"
#include "screens/in_game_script.hpp"
#include "services/analytics_events.hpp"
#include "services/pref_keys.hpp"

namespace nv {

// The buttons ask every frame; the store looks keys up through a view, so nothing is copied.
std::string_view PowerUpActions::stockKey(PowerUp kind) {
    // Indexed by the enumerator's value, so the order here must stay that of PowerUp.
    static constexpr std::string_view keys[] = {key::alttanSilStock, key::patlayanTopStock, key::sekenTopStock,
                                                key::moreBallsStock, key::rewindStock};
    return keys[static_cast<size_t>(kind)];
}

int PowerUpActions::priceOf(PowerUp kind) {
    const powerUpScript* bar = powerUpScript::instance;
    return bar ? bar->price(kind) : powerUpScript::defaultPrice(kind);
}

namespace {

std::string_view coinKey() { return key::coin; }

std::string_view armedKey() { return key::sekentop; }

// The list runs lowest brick first, so the first handle that still resolves is the lowest brick
// left. It may be a hidden one; callers check that themselves.
Node* firstBrick(const boxesScript& field) {
    for (const NodeRef& r : field.boxes)
        if (Node* n = r.get()) return n;
    return nullptr;
}

// Bricks in rows still hidden above the view are inactive, so they count neither as convertible in
// condition() nor as candidates in changeBoxes().
bool plainAndShown(const NodeRef& r) {
    Node* n = r.get();
    if (!n || !n->activeSelf()) return false;
    const auto* b = n->getComponent<boxScript>();
    return b && !b->isExplosive;
}

// Takes no payment, so boxlariKontrolEt() can also use it to restore an armed ball that was
// already paid for.
void armBouncing(GameController& game) {
    game.prefs().setInt(armedKey(), 1);
    if (Node* mb = game.mainBall.get())
        if (Node* marker = mb->child(1)) marker->setActive(true);
}

}  // namespace

PowerUpRefusal PowerUpActions::condition(PowerUp kind, int plus) const {
    if (!game_.levelStarted()) return PowerUpRefusal::NotNow;
    const LevelState state = game_.levelState();
    if (kind == PowerUp::geriAl) {
        // Only a volley in flight can be taken back, and only once: between volleys there is nothing to undo.
        const ShootSc* launcher = ShootSc::instance;
        // Once ballsdowning is set the volley no longer counts as in flight, although the level
        // state may still say so.
        const bool inFlight = state == LevelState::VolleyInFlight && launcher && !launcher->ballsdowning;
        return inFlight && !game_.geriAlindi ? PowerUpRefusal::None : PowerUpRefusal::NotNow;
    }
    if (state != LevelState::Aiming) return PowerUpRefusal::NotNow;
    const boxesScript* field = boxesScript::instance;
    const powerUpScript* bar = powerUpScript::instance;
    switch (kind) {
        case PowerUp::alttanSil: {
            Node* first = field ? firstBrick(*field) : nullptr;
            // With the lowest brick hidden, no brick above it is in view either.
            if (!first || !first->activeSelf()) return PowerUpRefusal::NothingToClear;
            break;
        }
        case PowerUp::patlayanTop:
            if (!field || std::none_of(field->boxes.begin(), field->boxes.end(), plainAndShown))
                return PowerUpRefusal::NothingToConvert;
            break;
        case PowerUp::sekenTop:
            // Either sign is enough: the bar's own flag, or the stored preference, which also
            // answers when there is no bar.
            if ((bar && bar->isSekenTopAktif) || game_.prefs().getInt(armedKey()) == 1)
                return PowerUpRefusal::AlreadyArmed;
            break;
        case PowerUp::moreBalls:
            if (plus < 1) return PowerUpRefusal::NotNow;  // a button that would add nothing
            if (bar && bar->isMoreBallsAktif) return PowerUpRefusal::AlreadyArmed;
            break;
        // Never reached, as the take-back returned above; it only completes the switch.
        case PowerUp::geriAl:
            break;
    }
    return PowerUpRefusal::None;
}

PowerUpRefusal PowerUpActions::check(PowerUp kind, int plus) const {
    if (const PowerUpRefusal own = condition(kind, plus); own != PowerUpRefusal::None) return own;
    // A play-test of the designer's grid leaves the player's coins and stock alone: its power-ups are free.
    if (GameController::playtest()) return game_.alttanasilCooldown ? PowerUpRefusal::None : PowerUpRefusal::Locked;
    const Prefs& p = game_.prefs();
    // Only the verdict is used here; pay() works out the same sum again and stores the result.
    const Payment pay =
        payForPowerUp(p.getInt(stockKey(kind)), p.getInt(coinKey()), priceOf(kind), game_.alttanasilCooldown);
    if (pay.locked) return PowerUpRefusal::Locked;
    return pay.paidWith == PaidWith::Nothing ? PowerUpRefusal::TooFewCoins : PowerUpRefusal::None;
}

PowerUpRefusal PowerUpActions::use(PowerUp kind, int plus) {
    if (const PowerUpRefusal why = check(kind, plus); why != PowerUpRefusal::None) return why;
    if (!pay(kind)) return PowerUpRefusal::TooFewCoins;
    switch (kind) {
        case PowerUp::alttanSil:
            clearBottomRow();
            break;
        case PowerUp::patlayanTop:
            explodeBricks();
            break;
        case PowerUp::sekenTop:
            armBouncingBall();
            game_.runs().keep();  // kept with its payment: the next volley is played with it
            break;
        case PowerUp::moreBalls:
            addBalls(plus);
            game_.runs().keep();
            break;
        case PowerUp::geriAl:
            takeBack();
            break;
    }
    return PowerUpRefusal::None;
}

// Writes only the side that paid: with 2 in stock, 1 is stored and the coins stay as they are.
bool PowerUpActions::pay(PowerUp kind) {
    if (GameController::playtest()) {
        game_.setAlttansilCooldown();
        return true;
    }
    Prefs& p = game_.prefs();
    const Payment paid =
        payForPowerUp(p.getInt(stockKey(kind)), p.getInt(coinKey()), priceOf(kind), game_.alttanasilCooldown);
    if (paid.paidWith == PaidWith::Stock) {
        p.setInt(stockKey(kind), paid.stock);
        game_.showPowerUpStock();
    } else if (paid.paidWith == PaidWith::Coins) {
        p.setInt(coinKey(), paid.coins);
        game_.refreshCoins();
        if (marketScript::instance) marketScript::instance->setCoinTexts();
    } else {
        return false;
    }
    // Reached only after a payment was stored, so a refused one starts no cooldown.
    game_.setAlttansilCooldown();
    return true;
}

void PowerUpActions::clearBottomRow() const {
    if (analyticsEvents::instance && !GameController::playtest()) analyticsEvents::instance->logEvent_AlttanSil();
    game_.startRoutine(alttanSilnum(game_));
    const ShootSc* launcher = ShootSc::instance;
    // Between volleys no round end follows to tidy the field, so boxlariKontrolEt() does it after
    // the line has struck.
    if (launcher && launcher->canShoot) {
        game_.startRoutine(boxlariKontrolEt(game_));
        // Once moved to the total, these points are out of reach of takeBack(), which zeroes only
        // the current round's.
        game_.totalPoint += game_.currentRoundPoint;
        game_.currentRoundPoint = 0;
    }
}

void PowerUpActions::explodeBricks() const {
    if (analyticsEvents::instance && !GameController::playtest()) analyticsEvents::instance->logEvent_PatlayanTop();
    game_.startRoutine(changeBoxes(game_));
}

void PowerUpActions::armBouncingBall() const {
    if (powerUpScript::instance) powerUpScript::instance->glowSekenTop();
    armBouncing(game_);
}

void PowerUpActions::addBalls(int plus) const {
    game_.mainBallGlowEffect(0);
    if (powerUpScript::instance) powerUpScript::instance->glowMoreBalls(game_.mainBall.get());
    game_.addBallsDirectly(plus);
}

void PowerUpActions::takeBack() const {
    if (InGameScript::instance) InGameScript::instance->rewingInGame();
    // Makes condition() refuse another take-back for as long as the flag stays set.
    game_.geriAlindi = true;
    game_.currentRoundPoint = 0;
    if (boxesScript::instance) boxesScript::instance->geriAlBoxes();
    if (ShootSc::instance) ShootSc::instance->ballDowsFunction();
    game_.showScore();
    game_.controllProgress();
}

Routine PowerUpActions::lock(GameController& game) {
    // Opens again however the routine ends: a level reset stops it half-way.
    struct Reopen {
        // A handle, not a reference: the routine's frame may be destroyed after the controller is
        // gone.
        Handle<GameController> game;
        ~Reopen() {
            if (GameController* g = game.get()) g->alttanasilCooldown = true;
        }
    } reopen{&game};
    // Lowered only once the guard exists, so destroying the frame during the wait still raises it
    // again.
    game.alttanasilCooldown = false;
    co_await waitRealtime(kLockSeconds);
}

// The line is a copy of the lowest brick's own explosion template. Without a brick or a template
// no line appears, but the wait, the checks and the keeping of the run still follow.
Routine PowerUpActions::alttanSilnum(GameController& game) {
    boxesScript* field = boxesScript::instance;
    Node* first = field ? firstBrick(*field) : nullptr;
    const auto* brick = first ? first->getComponent<boxScript>() : nullptr;
    Node* tpl = brick ? brick->explosiveTemplate.get() : nullptr;
    Node* line =
        tpl ? game.powerUpCopies().clearLines.take(game.world(), tpl, first->parent(), "clear-row lines") : nullptr;
    if (line) {
        World& world = game.world();
        field->blastSound();
        line->setPosition({0, first->position().y, 0});
        line->setLocalRotation(90.0f);  // across the whole row
        line->setActive(true);
        // The line may be destroyed during the frame's wait, so it is looked up again through this
        // handle instead of the raw pointer.
        const NodeRef lineRef(line);
        game.newExplosiveAnimation(line);
        co_await nextFrame();
        // The destruction is delayed, so the routine goes on at once and the line outlasts the
        // settle wait below.
        if (Node* l = lineRef.get()) world.destroy(l, kLineSeconds);
        game.controllProgress();
        game.controllWin();
    }
    // The checks above ran while struck bricks could still be standing; they are repeated after
    // this wait.
    co_await wait(kSettleSeconds);
    game.controllWin();
    game.controllProgress();
    // The row is gone: the run is kept without it, as it was paid for.
    game.runs().keep();
}

Routine PowerUpActions::boxlariKontrolEt(GameController& game) {
    co_await wait(kSettleSeconds);
    if (game.levelState() != LevelState::Aiming) co_return;
    boxesScript* field = boxesScript::instance;
    if (!field) co_return;
    // The cleared bricks are gone for good: a take-back must not bring them back.
    field->destroyedBoxes.clear();
    // Dead handles must go first: empty() then speaks of real bricks, and front() below can be
    // dereferenced.
    std::erase_if(field->boxes, [](const NodeRef& r) { return !r; });
    if (field->boxes.empty()) {
        // Outside the endless mode an empty field gets no new row; alttanSilnum() makes the win
        // check and keeps the run.
        if (!game.unlimitedMode) co_return;
        // The row comes as after a volley, but no volley was played: an armed bouncing ball stays armed.
        const bool armed = game.prefs().getInt(armedKey()) == 1;
        // The armed flag is read before this call and restored after it, because the round's end
        // may use it up.
        game.checkEveryRound();
        if (armed) armBouncing(game);
    } else if (!field->boxes.front()->activeSelf()) {
        // The lowest brick is hidden, so nothing is in view and the rows have to slide down.
        field->boxlariKaydir(0);
    }
    game.runs().keep();
}

// Fewer than two list entries are walked in order and converted with an upward line; otherwise up
// to two bricks are drawn at random, each with a random direction. The field is fetched again
// after each wait, since it may have gone meanwhile.
Routine PowerUpActions::changeBoxes(GameController& game) {
    boxesScript* field = boxesScript::instance;
    if (field && field->boxes.size() < static_cast<size_t>(kBricksToConvert)) {
        // Index by index: each conversion puts the new brick in the old one's place.
        for (size_t i = 0; (field = boxesScript::instance) && i < field->boxes.size(); ++i) {
            if (!plainAndShown(field->boxes[i])) continue;
            convert(game, field->boxes[i].get(), 0);
            co_await wait(kConvertSeconds);
        }
    } else if (field) {
        const auto shown = std::count_if(field->boxes.begin(), field->boxes.end(), plainAndShown);
        // Five visible plain bricks give 2 conversions, a single one gives 1.
        int left = std::min<int>(kBricksToConvert, static_cast<int>(shown));
        while (left-- > 0 && (field = boxesScript::instance)) {
            // A uniform draw among the visible plain bricks, as drawing again until one is hit would give;
            // the drawn one is found by counting them again, so no list is built in play.
            const auto count = std::count_if(field->boxes.begin(), field->boxes.end(), plainAndShown);
            // Bricks can vanish during the wait, and an empty range must not be drawn from.
            if (count == 0) break;
            // Counts down over plain visible bricks only: a draw of 2 passes the first two and
            // picks the third.
            auto nth = game.random().range(0, static_cast<int>(count));
            Node* pick = nullptr;
            for (const NodeRef& r : field->boxes)
                if (plainAndShown(r) && nth-- == 0) {
                    pick = r.get();
                    break;
                }
            // Draws 0 to 3: 1 gives a line across, 3 both lines, and 0 and 2 both mean upwards, so
            // that comes up half the time.
            convert(game, pick, game.random().range(0, 4));
            co_await wait(kConvertSeconds);
        }
    }
    game.controllProgress();
    game.runs().keep();
}

void PowerUpActions::convert(GameController& game, Node* brick, int direction) {
    boxesScript* field = boxesScript::instance;
    Node* tpl = game.patlayankutu.get();
    Node* cell = brick ? brick->parent() : nullptr;
    const auto* old = brick ? brick->getComponent<boxScript>() : nullptr;
    // Everything needed is checked before a copy is taken, so giving up here leaves the field as
    // it was.
    if (!field || !tpl || !cell || !old) return;
    Node* fresh = game.powerUpCopies().explodingBricks.take(game.world(), tpl, cell, "exploding bricks");
    if (!fresh) return;
    fresh->setLocalPosition(brick->localPosition());
    fresh->name = "box";
    if (auto* b = fresh->getComponent<boxScript>()) {
        b->readiedLines = &game.powerUpCopies().explodingLines;
        // The code RowBuilder::createBox() treats as an exploding brick.
        b->tileCode = 6;
        if (direction == 1) {
            b->directionUp = false;
        } else if (direction == 3) {
            b->explosiveDouble = true;
        } else {
            b->directionUp = true;
        }
        // The new brick takes over the remaining health, so converting changes its kind but not
        // how much it can still take.
        b->health = old->health;
        b->showHealth();
    }
    // Inserted just before the old brick, which keeps the list lowest first: for an old brick at
    // index 3 the new one gets 3 and the old moves to 4 until it is removed.
    field->boxes.insert(std::find(field->boxes.begin(), field->boxes.end(), NodeRef(brick)), NodeRef(fresh));
    // A lightning tile strikes the bricks it listed; the new one must be among them from the next volley on.
    for (const NodeRef& tile : field->others)
        if (Node* t = tile.get())
            if (auto* light = t->getComponent<lightScript>()) light->getInLineBoxes();
    if (powerUpScript* bar = powerUpScript::instance) {
        // The bar receives both nodes for its animation; without a bar the swap is made at once
        // below.
        bar->patlayanKutuAnimasyon(fresh, brick);
    } else {
        // Visibility is copied before the old brick is destroyed, while it can still be read.
        fresh->setActive(brick->activeSelf());
        game.destroyAllBoxes(brick);
    }
}

}  // namespace nv
