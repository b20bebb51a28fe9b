/*
 * Pays out coins and stock, sells random ball skins and draws the skin list, with the stored
 * preferences as the one record of what is owned. giveCoin and giveItems write the store first and
 * then start buyCoinAnimation, which sends copies to the counter through sendItemToInventory and
 * refreshes the coin texts late. Packs, gifts and video coins go through these two. startRoll
 * charges the price and hands over to rollForBalls, which moves lit_ over the locked skins while
 * drawBalls repaints; rollEnabled blocks other choices meanwhile.
 */
#include "economy/market_script.hpp"

#include "economy/ball_market_functions.hpp"
#include "economy/cooldown.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/random.hpp"
#include "engine/core/tween_manager.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/audio_source.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/text.hpp"
#include "services/ads_hooks.hpp"
#include "services/analytics_events.hpp"
#include "services/pref_keys.hpp"
#include "services/reward_payers.hpp"
#include "services/stored_progress.hpp"

namespace nv {

namespace {
constexpr const char* kStockKeys[4] = {key::alttanSilStock, key::patlayanTopStock, key::sekenTopStock,
                                       key::moreBallsStock};
// Returns the place in items of the picture that flies: 1 to 4 in the order of kStockKeys, and 0
// for other keys, coins included. The two orders must stay in step.
int iconOf(const std::string& key) {
    for (int i = 0; i < 4; ++i)
        if (key == kStockKeys[i]) return i + 1;
    return 0;
}
}  // namespace

// Copies the scene wiring; members not listed, such as lit_ and closedBallList, take their own
// initial values instead of the source's.
marketScript::marketScript(const marketScript& o)
    : SceneInstance(o), items(o.items), coinTexts(o.coinTexts), rubyObject(o.rubyObject),
      starterPackDiscount(o.starterPackDiscount), starterPack(o.starterPack), As(o.As), goldSack(o.goldSack),
      middleOfScreen(o.middleOfScreen), ballsImage(o.ballsImage), ballMarketFunctions(o.ballMarketFunctions),
      openCoinOffer(o.openCoinOffer) {}

void marketScript::start() {
    // The flag makes the starting coins a one-time payment; it is set right after they are added.
    if (prefs().getInt(key::startCoin) == 0) {
        StoredProgress::addToCount(prefs(), key::coin, kStartCoins);
        prefs().setInt(key::startCoin, 1);
    }
    closeDiscounted();
    middleOfScreen = {static_cast<float>(world().screen.width / 2), static_cast<float>(world().screen.height / 2)};
    rollEnabled = true;
    // Skin 0 is owned from the start. This has to precede drawBalls, which would otherwise paint
    // it as locked.
    prefs().setInt(key::buyBall(0), 1);
    setCoinTexts();
    drawBalls();
}

namespace {
constexpr Color kInUse = Color::hex(0x2ef2ff);
constexpr Color kLit = Color::hex(0x3ddc84);
constexpr Color kOwned = Color::hex(0x9aa6d8);
constexpr Color kLocked = Color::hex(0x5a66a8);
}  // namespace

void marketScript::drawBalls() {
    const int current = prefs().getInt(key::currentBall);
    for (size_t i = 0; i < ballsImage.size(); ++i) {
        Node* entry = ballsImage[i].get();
        if (!entry) continue;
        const int skin = static_cast<int>(i);
        const bool owned = prefs().getInt(key::buyBall(skin)) == 1;
        const bool inUse = owned && skin == current;
        // A lit skin is the one the roll is passing; -1 matches none. A locked skin that is lit
        // shows its ball and hides its lock mark, yet its text still reads LOCKED.
        const bool lit = skin == lit_;
        if (auto* b = entry->getComponent<Button>()) b->setInteractable(owned);
        if (Node* ball = entry->child(0)) ball->setActive(owned || lit);
        if (Node* mark = entry->child(1)) mark->setActive(!owned && !lit);
        if (Node* status = entry->child(2))
            if (auto* t = status->getComponent<Text>()) {
                t->setText(inUse ? "IN USE" : owned ? "OWNED" : "LOCKED");
                t->color = inUse ? kInUse : owned ? kOwned : kLocked;
            }
        if (Node* frame = entry->child(3)) {
            frame->setActive(inUse || lit);
            if (auto* img = frame->getComponent<Image>()) img->color = lit ? kLit : kInUse;
        }
    }
    skinsChanged.emit();
}

void marketScript::setProduct(NodeRef procutGA) {
    const bool owned = prefs().getInt(key::buyBall(ballIndex)) == 1;
    // Reads ballIndex and price, so both must be set beforehand. A skin that is neither owned nor
    // affordable leaves the earlier product in place.
    if (!owned && StoredProgress::count(prefs(), key::coin) < price) return;
    product = procutGA;
}

// Takes no coins: it puts the skin in ballIndex to use if it is owned and otherwise does nothing.
void marketScript::buyBall() {
    if (prefs().getInt(key::buyBall(ballIndex)) != 1) return;
    prefs().setInt(key::currentBall, ballIndex);
    drawBalls();
    setCoinTexts();
}

void marketScript::chooseBall(int skin) {
    if (!rollEnabled) return;
    // Index and price come first because setProduct and buyBall work from them.
    setBallIndex(skin);
    setPrice(0);
    if (skin >= 0 && skin < static_cast<int>(ballsImage.size())) setProduct(ballsImage[static_cast<size_t>(skin)]);
    buyBall();
}

void marketScript::startRoll() {
    if (!rollEnabled) return;
    // Rebuilds closedBallList first, so that the count below reflects skins won since the last
    // roll.
    if (ballMarketFunctions) ballMarketFunctions->closedBallListesiAyarla();
    const int n = static_cast<int>(closedBallList.size());
    // Too few coins or no locked skin ends the call before anything is charged.
    if (StoredProgress::count(prefs(), key::coin) < rollCost || n == 0) {
        if (openCoinOffer) openCoinOffer();
        return;
    }
    StoredProgress::addToCount(prefs(), key::coin, -rollCost);
    setCoinTexts();
    // With one skin left there is nothing to choose between, so it is granted without the running
    // light.
    if (n == 1) {
        grantSkin(closedBallList.front());
        if (ballMarketFunctions) ballMarketFunctions->closedBallListesiAyarla();
    } else {
        startRoutine(rollForBalls(18));
    }
    if (analyticsEvents* a = analyticsEvents::instance) {
        if (rollCost == 100) a->logEvent_RollForBall_100();
        if (rollCost == 250) a->logEvent_RollForBall_250();
        if (rollCost == 500) a->logEvent_RollForBall_500();
    }
}

void marketScript::grantSkin(int skin) {
    prefs().setInt(key::buyBall(skin), 1);
    drawBalls();
}

Routine marketScript::rollForBalls(int rollForCount) {
    rollEnabled = false;
    if (ballMarketFunctions) ballMarketFunctions->setControlsLocked(true);
    // A copy, so rebuilding closedBallList during the waits cannot change the outcome. It must not
    // be empty because of the modulo below; startRoll calls this with two or more.
    const std::vector<int> locked = closedBallList;
    const int n = static_cast<int>(locked.size());
    const int r = random().range(0, n);
    const auto step = wait(0.1f);
    // The offset r decides where the light stops. With 18 steps, five skins and r = 3, last is 20
    // and 20 % 5 = 0, so the first locked skin wins after 21 steps of 0.1 s.
    const int last = rollForCount - 1 + r;
    for (int i = 0; i <= last; ++i) {
        const int skin = locked[static_cast<size_t>(i % n)];
        lit_ = skin;
        drawBalls();
        if (skin < static_cast<int>(ballsImage.size()))
            if (Node* e = ballsImage[static_cast<size_t>(skin)].get())
                tweens().punchScale(e, {0.1f, 0.1f, 0}, 0.25f, 0, 1);
        co_await step;
        if (i == last) {
            // Stored before the blinking, so the unlit phases already draw the skin as owned.
            prefs().setInt(key::buyBall(skin), 1);
            StoredProgress::addToCount(prefs(), key::buyABall, 1);
            for (int blink = 0; blink < 3; ++blink) {
                lit_ = -1;
                drawBalls();
                co_await step;
                lit_ = skin;
                drawBalls();
                // The last blink skips this wait and leaves the skin lit for the full second that
                // follows.
                if (blink < 2) co_await step;
            }
        }
    }
    co_await waitRealtime(1.0f);
    lit_ = -1;
    drawBalls();
    // Choosing and rolling open again once the highlight is cleared; the lock set at the top has
    // to be undone here.
    rollEnabled = true;
    if (ballMarketFunctions) ballMarketFunctions->setControlsLocked(false);
}

void marketScript::setCoinTexts() {
    const std::string coins = std::to_string(StoredProgress::count(prefs(), key::coin));
    for (auto& h : coinTexts)
        if (Text* t = h.get()) t->setText(coins);
}

void marketScript::awake() {
    // Coins paid by a video fly in like every other grant.
    RewardPayers::setCoinGrant(this, [this](int count) { getCoins(count); });
}

// Withdraws the coin grant from awake, whose callback holds a raw this.
void marketScript::onDestroy() { RewardPayers::forget(this); }

void marketScript::getCoins(int count) { giveCoin(count, {middleOfScreen.x, middleOfScreen.y, 0}); }

void marketScript::giveCoin(int count, Vec3 gelenPos) {
    // The balance is complete before the animation starts, so it does not depend on the copies
    // arriving. The coin texts follow at the end of buyCoinAnimation.
    StoredProgress::addToCount(prefs(), key::coin, count);
    sendItemAnimation(count, 0, gelenPos);
}

void marketScript::giveItems(int count, const std::string& itemName, NodeRef gelenTransform) {
    StoredProgress::addToCount(prefs(), itemName.c_str(), count);
    const int index = iconOf(itemName);
    Node* from = gelenTransform.get();
    // Without a living source node the copies start from the middle of the screen.
    sendItemAnimation(count, index, from ? from->position() : Vec3{middleOfScreen.x, middleOfScreen.y, 0});
    // Sent after the store is written, so listeners read the new stock; coins send no signal here.
    if (index != 0) stockGranted.emit();
}

void marketScript::sendItemAnimation(int count, int index, Vec3 gelenPos) {
    // An unknown index falls back to the first item, so items must hold at least one.
    if (index < 0 || index >= static_cast<int>(items.size())) index = 0;
    startRoutine(buyCoinAnimation(count, items[static_cast<size_t>(index)], gelenPos));
}

// Small counts show one copy per unit, 3 giving 3. From 4 up the number is fixed at kMaxCopies, so
// a grant of 2000 coins does not create 2000 nodes; zero or less gives none.
int marketScript::copiesFor(int count) {
    if (count >= 4) return kMaxCopies;
    return count > 0 ? count : 0;
}

Routine marketScript::buyCoinAnimation(int count, NodeRef gonderilecelItem, Vec3 gelenPos) {
    ++running_;
    // A pack starts five of these animations together; the check keeps a sound already playing
    // from being doubled.
    if (As && goldSack && !As->isPlaying()) As->playOneShot(goldSack);
    std::vector<NodeRef> copies;
    Node* tpl = gonderilecelItem.get();
    Node* counter = rubyObject.get();
    if (tpl && counter) {
        for (int i = 0; i < copiesFor(count); ++i) {
            Node* c = world().instantiate(*tpl, counter, gelenPos);
            c->setActive(true);
            const Vec3 to{gelenPos.x + static_cast<float>(random().range(-100, 100)),
                          gelenPos.y + static_cast<float>(random().range(-100, 100)), 0};
            // Tweens and waits both run on real time, so they stay in step when game time is
            // slowed or stopped.
            tweens().move(c, to, kBurstSeconds).setEase(Ease::OutSine).setRealtime(true);
            copies.emplace_back(c);
        }
    }
    co_await waitRealtime(kBurstWait);
    for (const NodeRef& c : copies) {
        co_await waitRealtime(random().range(0.0f, 0.2f));
        // Started without waiting for it, so the copies overlap in flight and the coin texts
        // change once the last has set off, not landed. A copy destroyed meanwhile is skipped.
        if (c) startRoutine(sendItemToInventory(c));
    }
    setCoinTexts();
    --running_;
}

Routine marketScript::sendItemToInventory(NodeRef gelenItem) {
    ++running_;
    // The same duration drives the move and the wait, so the copy is destroyed as it reaches the
    // counter.
    const float d = random().range(0.45f, 0.65f);
    if (Node* counter = rubyObject.get(); counter && gelenItem)
        tweens().move(gelenItem, counter->position(), d).setEase(Ease::Linear).setRealtime(true);
    co_await waitRealtime(d);
    if (Node* c = gelenItem.get()) world().destroy(c);
    // The counter swells to 1.1 and returns to 1; it is checked again after the wait because it
    // may be gone by then.
    if (rubyObject) tweens().scale(rubyObject, {1.1f, 1.1f, 1}, 0.1f).setRealtime(true);
    co_await waitRealtime(0.1f);
    if (rubyObject) tweens().scale(rubyObject, {1, 1, 1}, 0.1f).setRealtime(true);
    --running_;
}

// The stock amount applies to each of the four kinds: the starter pack's 2 means eight items
// beside its 250 coins.
void marketScript::givePack(NodeRef chest, int coins, int stock) {
    Node* c = chest.get();
    giveCoin(coins, c ? c->position() : Vec3{middleOfScreen.x, middleOfScreen.y, 0});
    for (const char* k : kStockKeys) giveItems(stock, k, chest);
}

void marketScript::giveStarterPack(NodeRef chestTransform) {
    givePack(chestTransform, 250, 2);
    // Must be set before closeDiscounted, which acts only when this flag is 1.
    prefs().setInt(key::starterPack, 1);
    closeDiscounted();
}

void marketScript::giveCasualPack(NodeRef chestTransform) { givePack(chestTransform, 750, 5); }

void marketScript::giveProfessionalPack(NodeRef chestTransform) { givePack(chestTransform, 2000, 25); }

void marketScript::removeAds() { prefs().setInt(key::removeAds, 1); }

void marketScript::getCoinFree(int count) {
    if (analyticsEvents::instance) analyticsEvents::instance->logEvent_getCoin_free();
    // Records the time of this claim under the free coins' own key, then the coins are paid
    // without a video.
    Cooldown{key::cooldownFreeCoins, Cooldown::kFreeCoinsSeconds}.start(prefs(), clock().now());
    giveCoin(count, {static_cast<float>(world().screen.width / 2), static_cast<float>(world().screen.height / 2), 0});
    adsShowInterstitial();
}

void marketScript::getCoinAd(int count) {
    if (analyticsEvents::instance) analyticsEvents::instance->logEvent_getCoin_ad();
    // Pays nothing here; the count travels with the request so that the reward can be paid for the
    // right amount.
    adsShowRewardedVideo("getCoin", count);
}

void marketScript::carkHakki() { adsShowRewardedVideo("OneMoreChance"); }

// Called at start as well as after the purchase, so the discounted offer stays hidden and the
// regular pack shown in later sessions.
void marketScript::closeDiscounted() {
    if (prefs().getInt(key::starterPack) != 1) return;
    if (Node* d = starterPackDiscount.get()) d->setActive(false);
    if (Node* p = starterPack.get()) p->setActive(true);
}

}  // namespace nv
