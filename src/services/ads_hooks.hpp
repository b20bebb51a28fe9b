#pragma once
// What the game asks of the ads manager. The manager installs these when it
// exists in the run; until then every call is a quiet no-op, as the game does
// with any missing ad service.
#include <functional>

namespace nv {

struct AdsHooks {
    std::function<void()> refreshRewardButtons;
    std::function<void()> showInterstitial;
    std::function<void()> markShowingAd;  ///< the next return to the app shows no app-open ad
    /// The hooks of this run.
    static AdsHooks& current();
};

/// Lets the ads manager refresh every rewarded-ad button.
void adsRefreshRewardButtons();
/// Asks for an interstitial between levels.
void adsShowInterstitial();
/// Sets the app-open manager's skip flag before the game sends the player to a full-screen dialog.
void adsMarkShowingAd();

}  // namespace nv
