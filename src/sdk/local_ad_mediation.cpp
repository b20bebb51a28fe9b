/*
 * Runs house ads on a shared screen and reports their outcome through optional callbacks. init has
 * to come first, since before it no load succeeds and no video counts as available. After that
 * tick carries the clock: it adds up the elapsed time the ads setting is asked about, advances the
 * screen and reports changes in video availability.
 */
#include "sdk/local_ad_mediation.hpp"

#include "engine/core/log.hpp"

namespace nv {

void LocalAdMediation::init(const std::string& appKey) {
    initialised_ = true;
    logInfo("ads: house ads started for app key {} ({})", appKey, setting_.text());
    // A tick of zero length reports the starting availability at once and moves no time.
    tick(0);
}

bool LocalAdMediation::isRewardedVideoAvailable() const { return initialised_ && available() && !screen_.current(); }

void LocalAdMediation::showRewardedVideo() {
    if (!isRewardedVideoAvailable()) return;
    screen_.show(HouseAdKind::RewardedVideo, kVideoSeconds, [this](bool completed) {
        if (rewardedClosed) rewardedClosed(completed);
    });
}

void LocalAdMediation::loadInterstitial() { interstitialReady_ = initialised_ && available(); }

void LocalAdMediation::showInterstitial() {
    if (!interstitialReady_) return;
    // Spent before the show, so one load allows one attempt even when the screen refuses it.
    interstitialReady_ = false;
    const bool shown = screen_.show(HouseAdKind::Interstitial, kInterstitialSeconds, [this](bool) {
        if (interstitialClosed) interstitialClosed();
    });
    if (!shown && interstitialShowFailed) interstitialShowFailed("another ad is on the screen");
}

void LocalAdMediation::loadBanner() {
    if (initialised_ && available()) {
        bannerLoaded_ = true;
        if (bannerLoaded) bannerLoaded("house banner");
    } else {
        bannerLoaded_ = false;
        if (bannerLoadFailed) bannerLoadFailed("no banner to show");
    }
}

void LocalAdMediation::tick(double realDelta) {
    elapsed_ += realDelta;
    // The screen moves first, so the availability read below already reflects an ad that ended in
    // this tick.
    screen_.tick(realDelta);
    const bool now = isRewardedVideoAvailable();
    if (now != reportedAvailable_) {
        reportedAvailable_ = now;
        if (rewardedAvailabilityChanged) rewardedAvailabilityChanged(now);
    }
}

}  // namespace nv
