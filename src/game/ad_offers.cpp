/*
 * Starts rewarded videos by leaving a reward name on the ads manager and then asking for the
 * video. The work behind the continue and the extra balls sits in payers registered beforehand
 * under those same names, so the strings on both sides must match. The coin continue needs no
 * video: it clears the rows and takes its price from the stored purse at once. Calls that reach
 * the ads manager for a video run inside a guard.
 */
#include "game/ad_offers.hpp"

#include "engine/core/node.hpp"
#include "engine/core/prefs.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/text.hpp"
#include "field/aiming.hpp"
#include "game/game_controller.hpp"
#include "screens/win_lose_menu_script.hpp"
#include "services/ad_manager.hpp"
#include "services/analytics_events.hpp"
#include "services/pref_keys.hpp"
#include "services/reward_payers.hpp"
#include "services/sdk_guard.hpp"

namespace nv {

namespace {
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
}

// The payers capture the controller as a bare pointer, which is also the key that forgetPayers
// hands back, so they must be forgotten before the controller is destroyed.
void AdOffers::registerPayers() const {
    GameController* g = &game_;
    RewardPayers::add("alttanSil", g, [g] { g->alttanUcSil(); });
    RewardPayers::add("addBalls", g, [g] { g->addBallsDirectly(GameController::kAdBalls); });
    RewardPayers::setGame(
        g,
        [g] {
            // Answers true while a finger is aiming or a volley flies or settles; with no Aiming
            // instance, only the level state counts.
            const LevelState s = g->levelState();
            const bool aiming = Aiming::instance && Aiming::instance->touching;
            return aiming || s == LevelState::VolleyInFlight || s == LevelState::Settling;
        },
        [g] { g->isRVWatched = true; });
}

void AdOffers::forgetPayers() const { RewardPayers::forget(&game_); }

// Exactly the price is enough and leaves 0 coins; with less, nothing changes.
void AdOffers::buyContinue() const {
    Prefs& p = game_.prefs();
    const int coins = p.getInt(key::coin);
    if (coins < GameController::kContinuePrice) return;
    game_.alttanUcSil();
    p.setInt(key::coin, coins - GameController::kContinuePrice);
    game_.refreshCoins();
    // The panel is found by its place, the lose menu's second child, so reordering those children
    // would hide another one.
    if (WinLoseMenuScript* wl = game_.winloseScript)
        if (Node* lose = wl->loseMenu.get())
            if (Node* panel = lose->child(1)) panel->setActive(false);
}

void AdOffers::continueForVideo() const {
    guardedSdkCall("continue video", [] {
        if (AdManager* ads = AdManager::instance) {
            ads->reward = "alttanSil";
            ads->ShowMediationRewardedVideo();
        }
    });
}

// The early return comes before the button is hidden, so with no video ready the offer stays on
// screen.
void AdOffers::ballsForVideo(Node* offerButton) const {
    guardedSdkCall("balls video", [&] {
        AdManager* ads = AdManager::instance;
        if (!ads || !ads->mediation || !ads->isRewardedAdReady) return;
        ads->reward = "addBalls";
        ads->ShowMediationRewardedVideo();
        if (offerButton) offerButton->setActive(false);
        if (analyticsEvents::instance) analyticsEvents::instance->logEvent_AddMoreBalls_Ad();
    });
}

void AdOffers::coinsForVideo(int count) const {
    guardedSdkCall("coins video", [&] {
        if (AdManager* ads = AdManager::instance) {
            // The count and the reward name are set before the video is asked for.
            ads->setCoinCount(count);
            ads->reward = "getCoinInLevel";
            ads->ShowMediationRewardedVideo();
        }
        if (Button* b = game_.adButton) {
            b->setInteractable(false);
            for (Image* i : b->node()->getComponentsInChildren<Image>(true)) i->color = kGrey;
            for (Text* t : b->node()->getComponentsInChildren<Text>(true)) t->color = kGrey;
        }
    });
}

void AdOffers::setInteractableButton(Node* button) const {
    if (AdManager* ads = AdManager::instance) ads->interactableButton = button;
}

}  // namespace nv
