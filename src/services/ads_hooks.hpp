#pragma once
// What the game asks of the ads manager. The manager installs these when it
// exists in the run; until then every call is a quiet no-op, as the game does
// with any missing ad service.
#include <functional>
#include <string>

namespace nv {

struct AdsHooks {
    std::function<void()> refreshRewardButtons;
    std::function<void()> showInterstitial;
    std::function<void()> markShowingAd;  ///< the next return to the app shows no app-open ad
    std::function<bool()> rewardedVideoReady;
    /// Shows the rewarded video of a reward kind ("getCoin", "OneMoreChance", "ThreeMoreBox", ...); `amount` is
    /// what the kind pays where it has a count (the coins of "getCoin").
    std::function<void(const std::string& kind, int amount)> showRewardedVideo;
    /// The hooks of this run.
    static AdsHooks& current();
};

/// Lets the ads manager refresh every rewarded-ad button.
void adsRefreshRewardButtons();
/// Asks for an interstitial between levels.
void adsShowInterstitial();
/// True when a rewarded video can be shown now; false while no ads manager is there.
bool adsRewardedVideoReady();
/// Asks for the rewarded video of a reward kind; nothing happens while no ads manager is there.
void adsShowRewardedVideo(const std::string& kind, int amount = 0);
/// Sets the app-open manager's skip flag before the game sends the player to a full-screen dialog.
void adsMarkShowingAd();

}  // namespace nv
