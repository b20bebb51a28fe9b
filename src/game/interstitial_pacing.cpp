/*
 * Decides whether a level change or endless restart requests an interstitial, from the stored
 * ad-removal setting, the unlocked level and two flags. isRVWatched lives on the controller and is
 * cleared when it spares an ad; reklamcikar is stored in the preferences, so the alternation
 * carries over between decisions.
 */
#include "game/interstitial_pacing.hpp"

#include <exception>

#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "game/game_controller.hpp"
#include "services/ads_hooks.hpp"
#include "services/pref_keys.hpp"
#include "services/stored_progress.hpp"

namespace nv {

void InterstitialPacing::showUnlessRewarded() const {
    if (game_.isRVWatched)
        game_.isRVWatched = false;
    else
        adsShowInterstitial();
}

void InterstitialPacing::afterLevelChange() const {
    try {
        Prefs& p = game_.prefs();
        if (p.getInt(key::removeAds) != 0) return;
        const int level = StoredProgress::unlockedLevels(p);
        if (level <= 5) return;
        if (level >= 25) {
            showUnlessRewarded();
            return;
        }
        // Levels 6 to 24: one change finds 0 and only sets 1, the next finds 1, shows the ad and
        // returns to 0. A rewarded ad watched before the first of these still counts at the
        // second.
        if (p.getInt(key::reklamcikar) == 0) {
            p.setInt(key::reklamcikar, 1);
        } else if (game_.isRVWatched) {
            game_.isRVWatched = false;  // the flag stays armed: the next change shows one
        } else {
            adsShowInterstitial();
            p.setInt(key::reklamcikar, 0);
        }
    } catch (const std::exception& e) {
        logWarning("interstitial decision failed: {}", e.what());
    }
}

void InterstitialPacing::afterEndlessRestart() const {
    if (game_.prefs().getInt(key::removeAds) != 0)
        game_.isRVWatched = false;
    else
        showUnlessRewarded();
}

}  // namespace nv
