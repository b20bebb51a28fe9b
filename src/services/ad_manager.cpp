/*
 * Connects the game to the ad services and pays for watched videos. awake installs hooks the game
 * calls, and start installs the service's callbacks, which carry results back in. A reward request
 * stores its kind in `reward`, and giveReward reads it when the video closes. Readiness reaches
 * the buttons through adButtonFunctionAll, and interstitials are loaded ahead, then loaded again
 * after one closes or fails to show.
 */
#include "services/ad_manager.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/text.hpp"
#include "sdk/ad_mediation_sdk.hpp"
#include "sdk/ad_network_sdk.hpp"
#include "services/ad_button_controller.hpp"
#include "services/ads_hooks.hpp"
#include "services/app_open_ad_manager.hpp"
#include "services/pref_keys.hpp"
#include "services/reward_payers.hpp"
#include "services/sdk_guard.hpp"

namespace nv {

namespace {
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
}

void AdManager::awake() {
    AdsHooks& hooks = AdsHooks::current();
    hooks.refreshRewardButtons = [this] { adButtonFunctionAll(); };
    hooks.showInterstitial = [this] { ShowMediationInteristitial(); };
}

void AdManager::start() {
    started_ = true;
    if (network) guardedSdkCall("ad network start", [&] { network->initialize(); });
    if (prefs().getInt(key::removeAds) == 0 && AppOpenAdManager::instance) AppOpenAdManager::instance->LoadAppOpenAd();
    if (!mediation) return;
    guardedSdkCall("ads start", [&] {
        // Callbacks go in before init, so an event raised while the service starts already finds
        // its handler.
        mediation->rewardedAvailabilityChanged = [this](bool available) {
            isRewardedAdReady = available;
            adButtonFunctionAll();
        };
        mediation->rewardedClosed = [this](bool completed) { giveReward(completed); };
        mediation->interstitialClosed = [this] { LoadMediationInteristitial(); };
        mediation->interstitialShowFailed = [this](const std::string& error) {
            logError("Interstitial Error {}", error);
            LoadMediationInteristitial();
        };
        mediation->init(appKey);
        // Read once directly, since the buttons need a state even if the service reports no
        // change.
        isRewardedAdReady = mediation->isRewardedVideoAvailable();
    });
    if (prefs().getInt(key::removeAds) == 0) LoadMediationInteristitial();
    adButtonFunctionAll();
}

void AdManager::onDestroy() {
    // The hooks and callbacks capture this manager, so they must not outlive it.
    AdsHooks& hooks = AdsHooks::current();
    hooks.refreshRewardButtons = nullptr;
    hooks.showInterstitial = nullptr;
    if (mediation) {
        mediation->rewardedAvailabilityChanged = nullptr;
        mediation->rewardedClosed = nullptr;
        mediation->interstitialClosed = nullptr;
        mediation->interstitialShowFailed = nullptr;
    }
}

void AdManager::onApplicationPause(bool paused) {
    if (!paused && AppOpenAdManager::instance) AppOpenAdManager::instance->ShowAdIfAvailable();
}

void AdManager::showRewardedAd(const std::string& gelenReward) {
    // Stored before the video is shown, because the closing callback passes only whether it was
    // completed.
    reward = gelenReward;
    ShowMediationRewardedVideo();
}

void AdManager::ShowMediationRewardedVideo() {
    if (!mediation) return;
    guardedSdkCall("rewarded video", [&] {
        if (!mediation->isRewardedVideoAvailable()) return;
        mediation->showRewardedVideo();
        // Reached only if the show call returned without throwing, so a failed call does not set
        // the app-open skip flag.
        adsMarkShowingAd();
    });
}

void AdManager::LoadMediationInteristitial() {
    if (!mediation) return;
    guardedSdkCall("interstitial load", [&] {
        if (!mediation->isInterstitialReady()) mediation->loadInterstitial();
    });
}

void AdManager::ShowMediationInteristitial() {
    if (!mediation) return;
    const double now = world().time.unscaledTime;
    // Players hate an ad that cuts into a shot or follows the last one at once.
    if (RewardPayers::playBusy()) return;
    // The start value of -1 lets the first one through. After one at 100 seconds, a request at 159
    // is refused and one at 160 passes.
    if (lastInterstitialAt_ >= 0 && now - lastInterstitialAt_ < kInterstitialSpacing) return;
    guardedSdkCall("interstitial", [&] {
        if (!mediation->isInterstitialReady()) return;
        mediation->showInterstitial();
        // Set only after the show call, so a request that found nothing loaded does not start the
        // wait.
        lastInterstitialAt_ = now;
        adsMarkShowingAd();
    });
}

void AdManager::hideBanner() {
    if (mediation) guardedSdkCall("banner hide", [&] { mediation->hideBanner(); });
}

void AdManager::showBanner() {
    if (mediation && prefs().getInt(key::removeAds) == 0)
        guardedSdkCall("banner show", [&] { mediation->displayBanner(); });
}

void AdManager::adButtonFunctionAll() {
    // A copy: a controller may be destroyed by what it changes.
    const std::vector<AdButtonController*> list = adButtonScriptList;
    for (AdButtonController* c : list)
        if (c) c->setInteractable(isRewardedAdReady);
}

// Pays by kind: "getCoin" pays coinCount and starts the cooldown; "getCoinInLevel" pays 20 while a
// game is open, otherwise coinCount, and starts no cooldown; the four other known kinds go to
// RewardPayers.
void AdManager::giveReward(bool completed) {
    const std::string kind = completed ? reward : std::string();
    if (!completed) {
        // Left before its end: nothing is paid and the offer is withdrawn.
        logInfo("rewarded video closed early: '{}' not paid", reward);
        reward.clear();
        return;
    }
    // Asked once before paying, so the payment and the watched mark below use the same answer.
    const bool inGame = RewardPayers::gameOpen();
    if (kind == "getCoin") {
        payCoins(coinCount, inGame);
        storeCoinCooldown();
        reward.clear();
    } else if (kind == "getCoinInLevel") {
        payCoins(inGame ? kInLevelCoins : coinCount, inGame);
        reward.clear();
    } else if (kind == "alttanSil" || kind == "addBalls" || kind == "OneMoreChance" || kind == "ThreeMoreBox") {
        // `kind` is a copy, so it still names the reward after the pending one is cleared.
        reward.clear();
        if (!RewardPayers::pay(kind)) logWarning("reward '{}' has nobody to pay it here", kind);
    } else if (!kind.empty()) {
        logWarning("unknown reward kind '{}'", kind);
    }
    if (inGame) RewardPayers::markVideoWatched();
}

void AdManager::payCoins(int count, bool inGame) {
    // When RewardPayers does not take the coins, they are added to the saved balance: 130 stored
    // and 20 paid leaves 150.
    if (!RewardPayers::grantCoins(count)) prefs().setInt(key::coin, prefs().getInt(key::coin) + count);
    if (Node* b = interactableButton.get()) inGame ? dimInGame(b) : dimInMenu(b);
}

void AdManager::dimInGame(Node* button) {
    if (auto* b = button->getComponent<Button>()) b->setInteractable(false);
    if (button->childCount() > 1) button->child(1)->setActive(false);
    for (Image* i : button->getComponentsInChildren<Image>(false)) i->color = kGrey;
    for (Text* t : button->getComponentsInChildren<Text>(false)) t->color = kGrey;
}

// Lighter than the in-game look: only the first text found is turned grey here, and no child is
// hidden.
void AdManager::dimInMenu(Node* button) {
    if (auto* b = button->getComponent<Button>()) b->setInteractable(false);
    const auto texts = button->getComponentsInChildren<Text>(true);
    if (!texts.empty()) texts.front()->color = kGrey;
}

void AdManager::storeCoinCooldown() {
    // The end is stored as a full date, since twenty minutes can cross a day, month or year: 23:50
    // on 31 December ends at 00:10 on 1 January.
    const DateTime end = world().clock.now().addMinutes(kCoinCooldownMinutes);
    Prefs& p = prefs();
    p.setInt(key::cooldown("year", key::cooldownAdCoins), end.year);
    p.setInt(key::cooldown("month", key::cooldownAdCoins), end.month);
    p.setInt(key::cooldown("day", key::cooldownAdCoins), end.day);
    p.setInt(key::cooldown("hour", key::cooldownAdCoins), end.hour);
    p.setInt(key::cooldown("minute", key::cooldownAdCoins), end.minute);
    p.setInt(key::cooldown("second", key::cooldownAdCoins), end.second);
}

}  // namespace nv
