/*
 * Lays out a grid of closed boxes, lets keys open them and pays the prize drawn for each. A round
 * begins in openGiftAuto, after a wait, or in openGiftNow; both clear the old round, build the
 * boxes, write the key text and then show the screen. A click reaches opengift, which settles the
 * key and the stored visit at once, then the open routine, which animates and pays later. keyCount
 * and openedGiftCount link these steps; giveThreeMoreChance refills the first and leaves the
 * second alone.
 */
#include "economy/gift_script.hpp"

#include "economy/gift_prizes.hpp"
#include "economy/market_script.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/random.hpp"
#include "engine/core/tween_manager.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/text.hpp"
#include "services/ads_hooks.hpp"
#include "services/analytics_events.hpp"
#include "services/pref_keys.hpp"
#include "services/reward_payers.hpp"
#include "services/stored_progress.hpp"

namespace nv {

// Copies the scene wiring alone. Keys, opened count, boxes, prizes and routine state start from
// their defaults, so a copy does not claim the boxes of its source.
GiftScript::GiftScript(const GiftScript& o)
    : SceneInstance(o), giftBox(o.giftBox), buttonsParent(o.buttonsParent), OpenAgainButton(o.OpenAgainButton),
      countText(o.countText), possibleGifts(o.possibleGifts), showScreen(o.showScreen),
      setNextButtonInteractable(o.setNextButtonInteractable) {}

void GiftScript::awake() {
    // The name must match the one showGiveThreeMoreChangeAd passes. The callback holds a raw this,
    // so onDestroy has to withdraw it.
    RewardPayers::add("ThreeMoreBox", this, [this] { giveThreeMoreChance(); });
}

void GiftScript::onDestroy() { RewardPayers::forget(this); }

int GiftScript::pendingVisits(const Prefs& p) { return StoredProgress::count(p, key::mysteryGifts); }

void GiftScript::openGiftAuto() {
    cancelAutoOpen();
    autoOpen_ = startRoutine(openGiftkAutoFunc());
}

void GiftScript::cancelAutoOpen() {
    // Zero means nothing is waiting. A stopped routine cannot reach its own line that frees the
    // next button, so that is done here.
    if (autoOpen_ == 0) return;
    stopRoutine(autoOpen_);
    autoOpen_ = 0;
    if (setNextButtonInteractable) setNextButtonInteractable(true);
}

// Leaves the stored count as it is; opengift lowers it when the first box opens.
bool GiftScript::openPendingGift() {
    if (pendingVisits(prefs()) <= 0) {
        logInfo("no mystery gift is waiting");
        return false;
    }
    openGiftNow();
    return true;
}

Routine GiftScript::openGiftkAutoFunc() {
    if (setNextButtonInteractable) setNextButtonInteractable(false);
    co_await wait(4.0f);
    if (analyticsEvents::instance) analyticsEvents::instance->logEvent_GetGift();
    resetGiftScreen();
    createBoxes();
    setKeyText();
    // The wait is over, so a later cancelAutoOpen must find nothing to stop.
    autoOpen_ = 0;
    if (setNextButtonInteractable) setNextButtonInteractable(true);
    show();
}

void GiftScript::openGiftNow() {
    // Has to come before createBoxes, which appends to Gifts; leftovers would shift the box
    // indices.
    resetGiftScreen();
    createBoxes();
    setKeyText();
    show();
}

void GiftScript::show() {
    if (showScreen) showScreen();
}

void GiftScript::createBoxes() {
    Node* tpl = giftBox.get();
    Node* parent = buttonsParent.get();
    if (!tpl || !parent) return;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            Node* box = world().instantiate(*tpl, parent);
            box->setActive(true);
            box->setLocalPosition({-kBoxStep + kBoxStep * c, kRowStep - kRowStep * r, 0});
            // Matches the push order into Gifts: row 1, column 1 gives 4, the middle box at (0,
            // 0). The click holds a Handle, so it does nothing once this object is gone.
            const int n = 3 * r + c;
            Handle<GiftScript> self(this);
            if (auto* b = box->getComponent<Button>())
                b->onClick.add([self, n] {
                    if (GiftScript* g = self.get()) g->opengift(n);
                });
            Gifts.emplace_back(box);
        }
}

void GiftScript::setKeyText() {
    if (countText) countText->setText(GiftPrizes::keyText(keyCount));
}

void GiftScript::opengift(int index) {
    if (keyCount <= 0 || index < 0 || index >= static_cast<int>(Gifts.size())) return;
    Node* box = Gifts[static_cast<size_t>(index)].get();
    auto* button = box ? box->getComponent<Button>() : nullptr;
    if (!button || !button->interactable()) return;
    // The disabled button is what marks a box as used, so a second press on it costs no key.
    button->setInteractable(false);
    // The first box spends the won visit; until then closing the screen keeps it for later.
    if (openedGiftCount == 0) StoredProgress::addToCount(prefs(), key::mysteryGifts, -1);
    --keyCount;
    ++openedGiftCount;
    setKeyText();
    startRoutine(open(index));
}

Routine GiftScript::open(int index) {
    ++running_;
    // Kept as a NodeRef because resetGiftScreen may destroy the box during a wait; the node is
    // fetched again after the first one.
    const NodeRef box = Gifts[static_cast<size_t>(index)];
    // Draws an entry of the list, which holds a kind, so a kind's odds follow how often it is
    // listed.
    const int kind = GiftPrizes::list()[static_cast<size_t>(random().range(0, GiftPrizes::kEntries))];
    const GiftPrize& prize = GiftPrizes::kinds()[static_cast<size_t>(kind)];
    NodeRef prizeObject;
    if (Node* b = box.get()) {
        if (Node* tpl = possibleGifts[static_cast<size_t>(kind)].get()) {
            Node* p = world().instantiate(*tpl, b);
            p->setLocalPosition({0, 0, 0});
            if (Node* label = p->child(1))
                if (auto* t = label->getComponent<Text>()) t->setText(prize.label);
            p->setActive(false);
            prizeObject = NodeRef(p);
            earnedPrizes.push_back(prizeObject);
        }
        if (Node* rays = b->child(0)) rays->setActive(false);
        tweens().scale(b, {1.1f, 1.1f, 1}, 0.3f);
        if (Node* lid = b->child(2)) tweens().localMoveY(lid, 50, 0.45f);
    }
    // Outlasts the 0.3 s scale and the 0.45 s lid move, so the lid is hidden after it has risen.
    co_await wait(0.6f);
    if (Node* b = box.get()) {
        if (Node* lid = b->child(2)) lid->setActive(false);
        if (Node* base = b->child(1)) base->setActive(false);
        if (Node* rays = b->child(0)) rays->setActive(true);
    }
    if (Node* p = prizeObject.get()) {
        p->setActive(true);
        tweens().punchScale(p, {0.25f, 0.25f, 0}, 0.5f, 1, 1);
    }
    co_await wait(0.15f);
    // Payment does not depend on the box or the prize node still existing. With no shop the amount
    // goes straight to the store, without animation.
    if (marketScript* shop = marketScript::instance)
        shop->giveItems(prize.count, prize.key, box);
    else
        StoredProgress::addToCount(prefs(), prize.key, prize.count);
    // After 3 or 6 boxes with no keys left the offer appears; after 9 it does not.
    if (keyCount == 0 && openedGiftCount < kBoxes)
        if (Node* offer = OpenAgainButton.get()) {
            offer->setActive(true);
            if (auto* b = offer->getComponent<Button>()) b->setInteractable(adsRewardedVideoReady());
        }
    --running_;
}

void GiftScript::showGiveThreeMoreChangeAd() { adsShowRewardedVideo("ThreeMoreBox"); }

void GiftScript::giveThreeMoreChance() {
    if (analyticsEvents::instance) analyticsEvents::instance->logEvent_GetGift_Ad();
    // Sets the keys rather than adding to them. openedGiftCount stays, so the next box does not
    // spend another visit.
    keyCount = kKeys;
    setKeyText();
    if (Node* offer = OpenAgainButton.get()) offer->setActive(false);
}

void GiftScript::resetGiftScreen() {
    for (const NodeRef& p : earnedPrizes)
        if (Node* n = p.get()) world().destroyImmediate(n);
    for (const NodeRef& g : Gifts)
        if (Node* n = g.get()) world().destroyImmediate(n);
    earnedPrizes.clear();
    Gifts.clear();
    keyCount = kKeys;
    openedGiftCount = 0;
    if (Node* offer = OpenAgainButton.get()) offer->setActive(false);
}

}  // namespace nv
