/*
 * Runs the wheel from the star balance in the store to the prize paid out. Star spins and video
 * spins share one path: startSpin draws a landing, and the spin routine takes the cost, turns the
 * wheel, pays the sector it rests on and settles whether an extra spin is offered. state_ decides
 * which buttons show and which calls are refused, and controllButtons is what brings it back to
 * Ready. A star spin also starts the daily cooldown, which update follows while the screen is
 * shown.
 */
#include "economy/cark_script.hpp"

#include <algorithm>
#include <cmath>

#include "economy/cooldown.hpp"
#include "economy/market_script.hpp"
#include "economy/wheel_table.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/tween_manager.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/slider.hpp"
#include "engine/gfx/text.hpp"
#include "services/ads_hooks.hpp"
#include "services/analytics_events.hpp"
#include "services/pref_keys.hpp"
#include "services/reward_payers.hpp"
#include "services/stored_progress.hpp"

namespace nv {

namespace {
// Fast at first, settling gently: the wheel's own curve.
float spinEase(float t) { return 1.0f - std::pow(1.0f - t, 3.0f); }

float folded(float a) {
    // fmod keeps the sign of its input, so -450 becomes -90 here and 270 after the correction.
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}
}  // namespace

const char* carkScript::key_suffix() { return key::cooldownWheel; }

void carkScript::awake() {
    RewardPayers::add("OneMoreChance", this, [this] { payOneMoreChance(); });
}

// The payer registered in awake captures this object, so it has to be dropped before the object
// goes.
void carkScript::onDestroy() { RewardPayers::forget(this); }

void carkScript::onFetch() {
    controllStarCount();
    controllButtons();
}

void carkScript::start() {
    // The bars start where the stars are; a win's stars then fill them with a tween.
    const float filled = static_cast<float>(StoredProgress::count(prefs(), key::starCoin)) /
                         static_cast<float>(std::max(starCoinCount, 1));
    for (const Handle<Slider>& bar : carkProgressBars)
        if (Slider* s = bar.get()) s->setValue(filled);
    controllStarCount();
}

void carkScript::update() {
    Node* screen = CarkScreen.get();
    if (!screen || !screen->activeInHierarchy()) {
        // Clearing the flag while the screen is hidden makes its next appearance count as a fresh
        // visit.
        shown_ = false;
        return;
    }
    refreshCooldown();
    if (!shown_) {
        // A fresh visit of the screen.
        shown_ = true;
        controllStarCount();
        controllButtons();
    }
}

void carkScript::refreshCooldown() {
    // The length is set again on each refresh because carkHakSaati is a public field that can
    // change after construction.
    watch_.setCooldown(cooldown());
    const double left = watch_.secondsLeft(prefs(), clock().now(), time().unscaledTime);
    const bool cooling = left > 0;
    if (cooldownText) {
        cooldownText->node()->setActive(cooling);
        if (cooling) cooldownText->setText("wheel ready again in " + countdownText(static_cast<int64_t>(left)));
    }
    if (cooling != coolingDown_) {
        // The flag is written first because refreshSpinButton reads it.
        coolingDown_ = cooling;
        refreshSpinButton();
    }
}

float carkScript::angle() const {
    Node* w = wheel.get();
    return w ? folded(w->localRotation()) : 0.0f;
}

void carkScript::controllStarCount() {
    const int stars = StoredProgress::count(prefs(), key::starCoin);
    if (starText) starText->setText(std::to_string(stars) + "x stars, " + std::to_string(starCoinCount) + " a spin");
    // A balance of 1 at a cost of 2 fills half the bar, and the lower bound of 1 keeps a cost of 0
    // from dividing by zero.
    const float filled = static_cast<float>(stars) / static_cast<float>(std::max(starCoinCount, 1));
    for (const Handle<Slider>& bar : carkProgressBars)
        if (Slider* s = bar.get()) {
            // An earlier fill may still be running, and two tweens would pull the same bar towards
            // different values.
            tweens().killAll(s->node());
            tweens().tweenFloat(
                s->node(), [s] { return s->value(); }, [s](float v) { s->setValue(v); }, filled, kStarBarSeconds);
        }
    for (const Handle<Text>& t : carkStarTexts)
        if (Text* text = t.get()) text->setText(std::to_string(stars) + "x");
    refreshSpinButton();
}

bool carkScript::opencarkAutoSc() {
    const int stars = StoredProgress::count(prefs(), key::starCoin);
    logInfo("{} {}", stars, starCoinCount);
    // A wheel whose spin button is greyed by the daily cooldown would only stand in the way.
    refreshCooldown();
    // The flag needs the refresh above because update does not renew it while the screen is
    // hidden.
    if (stars < starCoinCount || coolingDown_) return false;
    cancelAutoOpen();
    autoOpen_ = startRoutine(openCarkAuto());
    return true;
}

void carkScript::cancelAutoOpen() {
    if (autoOpen_ == 0) return;
    stopRoutine(autoOpen_);
    autoOpen_ = 0;
    // Stopping the routine during its wait skips its own call that gives the buttons back, so that
    // is done here.
    if (setEndButtonsInteractable) setEndButtonsInteractable(true);
}

Routine carkScript::openCarkAuto() {
    controllStarCount();
    controllButtons();
    if (setEndButtonsInteractable) {
        setEndButtonsInteractable(false);
        co_await wait(kAutoOpenWait);
        setEndButtonsInteractable(true);
    }
    autoOpen_ = 0;
    if (showScreen)
        showScreen();
    else if (Node* screen = CarkScreen.get())
        screen->setActive(true);
    logInfo("happening");
}

void carkScript::refreshSpinButton() {
    // Outside Ready the button is left alone; otherwise the star redraw at the start of a spin
    // could enable it mid-turn.
    if (!spinButton || state_ != State::Ready) return;
    spinButton->setInteractable(!coolingDown_ && StoredProgress::count(prefs(), key::starCoin) >= starCoinCount);
}

void carkScript::controllButtons() {
    // A running spin keeps its state, so reopening the screen mid-turn cannot make the wheel ready
    // for a second one. Offer and Done both go back to Ready.
    if (state_ == State::Spinning) return;
    state_ = State::Ready;
    if (oneMoreChanceButton) {
        oneMoreChanceButton->setInteractable(false);
        oneMoreChanceButton->node()->setActive(false);
    }
    if (spinButton) spinButton->node()->setActive(true);
    refreshSpinButton();
}

void carkScript::spintheWheel() {
    if (!spinAllowed || state_ != State::Ready || coolingDown_) return;
    // A spin the player cannot pay for is refused, so the stars never go below zero.
    if (StoredProgress::count(prefs(), key::starCoin) < starCoinCount) return;
    startSpin();
    cooldown().start(prefs(), clock().now());
    refreshCooldown();
}

void carkScript::spintheWheel_Ad() {
    if (analyticsEvents::instance) analyticsEvents::instance->logEvent_DailyCark_Ad();
    adsShowRewardedVideo("OneMoreChance");
}

void carkScript::payOneMoreChance() {
    if (state_ == State::Spinning) return;
    // The spin routine takes the cost from any spin, so it is added first to make this one free: 1
    // star at a cost of 2 goes to 3 and back to 1.
    StoredProgress::addToCount(prefs(), key::starCoin, starCoinCount);
    if (oneMoreChanceButton) oneMoreChanceButton->node()->setActive(false);
    startSpin();
    // appearAdButton reads this after the turn, and 1 means no further offer. The spin routine
    // writes 0 in its opening steps, so the 1 has to be written after them.
    prefs().setInt(key::adcarkAlreadyGet, 1);
}

void carkScript::startSpin() {
    const auto& table = WheelTable::landings();
    spinTo(table[static_cast<size_t>(random().range(0, WheelTable::kLandings))]);
}

void carkScript::spinTo(float landing) {
    if (closeButton) closeButton->setInteractable(false);
    if (spinButton) spinButton->setInteractable(false);
    startRoutine(spin(landing));
}

Routine carkScript::spin(float landing) {
    state_ = State::Spinning;
    spinAllowed = false;
    prefs().setInt(key::adcarkAlreadyGet, 0);
    StoredProgress::addToCount(prefs(), key::starCoin, -starCoinCount);
    if (analyticsEvents::instance) analyticsEvents::instance->logEvent_10thCark();
    controllStarCount();
    randomValue = landing;
    logInfo("{} {}", randomValue, kFullTurns);
    const float from = wheel ? wheel->localRotation() : 0.0f;
    // The turn is measured from the folded start so that it ends on the landing. From 30 to a
    // landing of 100 it is 100 + 5040 - 30 = 5110, and 30 + 5110 = 5140, which is 14 full turns
    // plus 100.
    const float turn = randomValue + kFullTurns - folded(from);
    for (float t = 0; t < kSpinSeconds;) {
        co_await nextFrame();
        t += time().unscaledDeltaTime;
        // The wheel is looked up again after each wait because its node may have gone. The cap at
        // 1 stops a long last frame from turning past the landing; halfway through the time, 0.875
        // of the turn is done.
        if (Node* w = wheel.get()) w->setLocalRotation(from + turn * spinEase(std::min(t / kSpinSeconds, 1.0f)));
    }
    // Storing the bare landing drops the full turns, so the rotation does not grow from spin to
    // spin and the sector is read from the exact angle.
    if (Node* w = wheel.get()) w->setLocalRotation(randomValue);
    finalAngle = angle();
    // An angle that belongs to no sector pays nothing. The prize is paid before the close button
    // comes back.
    if (const auto sector = WheelTable::sectorOf(finalAngle)) oduluVer(*sector);
    if (closeButton) closeButton->setInteractable(true);
    co_await waitRealtime(1.0f);
    appearAdButton();
    controllStarCount();
    co_await nextFrame();
    spinAllowed = true;
}

void carkScript::oduluVer(int sector) {
    const WheelPrize& prize = WheelTable::prizes()[static_cast<size_t>(sector)];
    Node* parent = odullerinParenti.get();
    Node* shown = parent ? parent->child(sector) : nullptr;
    if (marketScript* shop = marketScript::instance)
        shop->giveItems(prize.count, prize.key, shown);
    else
        StoredProgress::addToCount(prefs(), prize.key, prize.count);
    if (shown) tweens().punchScale(shown, {0.35f, 0.35f, 0}, 0.6f, 4, 1).setRealtime(true);
}

void carkScript::appearAdButton() {
    if (prefs().getInt(key::adcarkAlreadyGet) != 0) {
        state_ = State::Done;
        if (oneMoreChanceButton) oneMoreChanceButton->node()->setActive(false);
        if (spinButton) {
            spinButton->node()->setActive(true);
            spinButton->setInteractable(false);
        }
        return;
    }
    state_ = State::Offer;
    if (spinButton) spinButton->node()->setActive(false);
    if (oneMoreChanceButton) {
        oneMoreChanceButton->node()->setActive(true);
        // Readiness is asked once, as the offer appears; with no video ready the button shows but
        // cannot be pressed.
        oneMoreChanceButton->setInteractable(adsRewardedVideoReady());
    }
}

}  // namespace nv
