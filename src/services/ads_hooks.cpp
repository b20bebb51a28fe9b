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
void adsMarkShowingAd() { call(AdsHooks::current().markShowingAd, "skip app-open ad"); }

}  // namespace nv
