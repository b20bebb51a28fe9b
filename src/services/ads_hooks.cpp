/*
 * Forwards the game's ad requests to whichever functions are installed in one shared AdsHooks. An
 * empty hook does nothing, and an exception from a hook is logged and goes no further, so game
 * code can call these without a manager or a try block of its own.
 */
#include "services/ads_hooks.hpp"

#include <exception>

#include "engine/core/log.hpp"

namespace nv {

AdsHooks& AdsHooks::current() {
    static AdsHooks hooks;
    return hooks;
}

namespace {
void call(const std::function<void()>& fn, const char* what) {
    if (!fn) return;
    try {
        fn();
    } catch (const std::exception& e) {
        logWarning("ads call '{}' failed: {}", what, e.what());
    } catch (...) {
        logWarning("ads call '{}' failed", what);
    }
}
}  // namespace

void adsRefreshRewardButtons() { call(AdsHooks::current().refreshRewardButtons, "refresh reward buttons"); }
void adsShowInterstitial() { call(AdsHooks::current().showInterstitial, "interstitial"); }
bool adsRewardedVideoReady() {
    const auto& fn = AdsHooks::current().rewardedVideoReady;
    if (!fn) return false;
    try {
        return fn();
    } catch (...) {
        logWarning("ads call 'rewarded video ready' failed");
        return false;
    }
}
void adsShowRewardedVideo(const std::string& kind, int amount) {
    const auto& fn = AdsHooks::current().showRewardedVideo;
    if (!fn) return;
    // The lambda fits a two-argument hook into call, which passes none; capturing by reference
    // works because call runs it before returning.
    call([&] { fn(kind, amount); }, "rewarded video");
}
void adsMarkShowingAd() { call(AdsHooks::current().markShowingAd, "skip app-open ad"); }

}  // namespace nv
