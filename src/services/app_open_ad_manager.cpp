/*
 * Loads an app-open ad, tracks its age and shows it on request, then loads the next once it closes
 * or fails to open. awake installs the hook that sets isShowingAd, and ShowAdIfAvailable reads and
 * clears that flag. The service answers through callbacks that hold a Handle, so an answer
 * arriving after this object is destroyed is dropped.
 */
#include "services/app_open_ad_manager.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "sdk/ad_network_sdk.hpp"
#include "services/ads_hooks.hpp"
#include "services/sdk_guard.hpp"

namespace nv {

void AppOpenAdManager::awake() {
    AdsHooks::current().markShowingAd = [this] { isShowingAd = true; };
}

void AppOpenAdManager::onDestroy() { AdsHooks::current().markShowingAd = nullptr; }

bool AppOpenAdManager::IsAdAvailable() const {
    // The network is checked before it is used, and the age limit is exclusive: an ad 14399
    // seconds old passes, one of 14400 does not.
    return network && network->hasAppOpenAd() && world().clock.utcNow().secondsSince(loadTime) < kAdLifetimeSeconds;
}

void AppOpenAdManager::LoadAppOpenAd() {
    if (!network) return;
    guardedSdkCall("app open ad load", [&] {
        if (network->hasAppOpenAd()) network->destroyAppOpenAd();
        logInfo("Loading the app open ad.");
        Handle<AppOpenAdManager> self(this);
        network->loadAppOpenAd([self](const std::string& error) {
            AppOpenAdManager* m = self.get();
            if (!m) return;
            if (!error.empty()) {
                logError("app open ad failed to load an ad with error : {}", error);
                return;
            }
            logInfo("App open ad loaded with response : house ad");
            // Age counts from the finished load, not from the request.
            m->loadTime = m->world().clock.utcNow();
        });
    });
}

void AppOpenAdManager::ShowAdIfAvailable() {
    if (!IsAdAvailable()) return;
    if (!isShowingAd) ShowAppOpenAd();
    // Cleared whether or not the ad was shown, so one mark skips one showing.
    isShowingAd = false;
}

void AppOpenAdManager::ShowAppOpenAd() {
    if (!network || !network->hasAppOpenAd()) {
        logError("App open ad is not ready yet.");
        return;
    }
    guardedSdkCall("app open ad", [&] {
        logInfo("Showing app open ad.");
        Handle<AppOpenAdManager> self(this);
        network->showAppOpenAd([self](const std::string& error) {
            AppOpenAdManager* m = self.get();
            if (!m) return;
            if (error.empty())
                logInfo("App open ad full screen content closed.");
            else
                logError("App open ad failed to open full screen content with error : {}", error);
            m->LoadAppOpenAd();
        });
    });
}

}  // namespace nv
