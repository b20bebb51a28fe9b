#include "economy/market_script.hpp"

#include "economy/cooldown.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/random.hpp"
#include "engine/core/tween_manager.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/audio_source.hpp"
#include "engine/gfx/text.hpp"
#include "services/ads_hooks.hpp"
#include "services/analytics_events.hpp"
#include "services/pref_keys.hpp"

namespace nv {

namespace {
constexpr const char* kStockKeys[4] = {key::alttanSilStock, key::patlayanTopStock, key::sekenTopStock,
                                       key::moreBallsStock};
int iconOf(const std::string& key) {
    for (int i = 0; i < 4; ++i)
        if (key == kStockKeys[i]) return i + 1;
    return 0;
}
}  // namespace

marketScript::marketScript(const marketScript& o)
    : SceneInstance(o), items(o.items), coinTexts(o.coinTexts), rubyObject(o.rubyObject),
      starterPackDiscount(o.starterPackDiscount), starterPack(o.starterPack), As(o.As), goldSack(o.goldSack),
      middleOfScreen(o.middleOfScreen) {}

void marketScript::start() {
    if (prefs().getInt(key::startCoin) == 0) {
        prefs().setInt(key::coin, prefs().getInt(key::coin) + kStartCoins);
        prefs().setInt(key::startCoin, 1);
    }
    closeDiscounted();
    middleOfScreen = {static_cast<float>(world().screen.width / 2), static_cast<float>(world().screen.height / 2)};
    prefs().setInt(key::buyBall(0), 1);
    setCoinTexts();
}

void marketScript::setCoinTexts() {
    const std::string coins = std::to_string(prefs().getInt(key::coin));
    for (auto& h : coinTexts)
        if (Text* t = h.get()) t->setText(coins);
}

void marketScript::getCoins(int count) { giveCoin(count, {middleOfScreen.x, middleOfScreen.y, 0}); }

void marketScript::giveCoin(int count, Vec3 gelenPos) {
    prefs().setInt(key::coin, prefs().getInt(key::coin) + count);
    sendItemAnimation(count, 0, gelenPos);
}

void marketScript::giveItems(int count, const std::string& itemName, NodeRef gelenTransform) {
    prefs().setInt(itemName, prefs().getInt(itemName) + count);
    const int index = iconOf(itemName);
    Node* from = gelenTransform.get();
    sendItemAnimation(count, index, from ? from->position() : Vec3{middleOfScreen.x, middleOfScreen.y, 0});
    if (index != 0) stockGranted.emit();
}

void marketScript::sendItemAnimation(int count, int index, Vec3 gelenPos) {
    if (index < 0 || index >= static_cast<int>(items.size())) index = 0;
    startRoutine(buyCoinAnimation(count, items[static_cast<size_t>(index)], gelenPos));
}

int marketScript::copiesFor(int count) {
    if (count >= 4) return kMaxCopies;
    return count > 0 ? count : 0;
}

Routine marketScript::buyCoinAnimation(int count, NodeRef gonderilecelItem, Vec3 gelenPos) {
    ++running_;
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
            tweens().move(c, to, kBurstSeconds).setEase(Ease::OutSine).setRealtime(true);
            copies.emplace_back(c);
        }
    }
    co_await waitRealtime(kBurstWait);
    for (const NodeRef& c : copies) {
        co_await waitRealtime(random().range(0.0f, 0.2f));
        if (c) startRoutine(sendItemToInventory(c));
    }
    setCoinTexts();
    --running_;
}

Routine marketScript::sendItemToInventory(NodeRef gelenItem) {
    ++running_;
    const float d = random().range(0.45f, 0.65f);
    if (Node* counter = rubyObject.get(); counter && gelenItem)
        tweens().move(gelenItem, counter->position(), d).setEase(Ease::Linear).setRealtime(true);
    co_await waitRealtime(d);
    if (Node* c = gelenItem.get()) world().destroy(c);
    if (rubyObject) tweens().scale(rubyObject, {1.1f, 1.1f, 1}, 0.1f).setRealtime(true);
    co_await waitRealtime(0.1f);
    if (rubyObject) tweens().scale(rubyObject, {1, 1, 1}, 0.1f).setRealtime(true);
    --running_;
}

void marketScript::givePack(NodeRef chest, int coins, int stock) {
    Node* c = chest.get();
    giveCoin(coins, c ? c->position() : Vec3{middleOfScreen.x, middleOfScreen.y, 0});
    for (const char* k : kStockKeys) giveItems(stock, k, chest);
}

void marketScript::giveStarterPack(NodeRef chestTransform) {
    givePack(chestTransform, 250, 2);
    prefs().setInt(key::starterPack, 1);
    closeDiscounted();
}

void marketScript::giveCasualPack(NodeRef chestTransform) { givePack(chestTransform, 750, 5); }

void marketScript::giveProfessionalPack(NodeRef chestTransform) { givePack(chestTransform, 2000, 25); }

void marketScript::removeAds() { prefs().setInt(key::removeAds, 1); }

void marketScript::getCoinFree(int count) {
    if (analyticsEvents::instance) analyticsEvents::instance->logEvent_getCoin_free();
    Cooldown{key::cooldownFreeCoins, Cooldown::kFreeCoinsSeconds}.start(prefs(), clock().now());
    giveCoin(count, {static_cast<float>(world().screen.width / 2), static_cast<float>(world().screen.height / 2), 0});
    adsShowInterstitial();
}

void marketScript::getCoinAd(int count) {
    if (analyticsEvents::instance) analyticsEvents::instance->logEvent_getCoin_ad();
    adsShowRewardedVideo("getCoin", count);
}

void marketScript::carkHakki() { adsShowRewardedVideo("OneMoreChance"); }

void marketScript::closeDiscounted() {
    if (prefs().getInt(key::starterPack) != 1) return;
    if (Node* d = starterPackDiscount.get()) d->setActive(false);
    if (Node* p = starterPack.get()) p->setActive(true);
}

}  // namespace nv
