/*
 * Listens for the banner's load result and asks for the banner at start, unless the removeAds
 * preference is other than 0. The callbacks go in before the request so its answer is not missed,
 * and come out on destroy because they capture this object.
 */
#include "services/my_app_start.hpp"

#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "sdk/ad_mediation_sdk.hpp"
#include "services/pref_keys.hpp"
#include "services/sdk_guard.hpp"

namespace nv {

void MyAppStart::start() {
    if (!mediation) return;
    guardedSdkCall("banner start", [&] {
        mediation->bannerLoaded = [this](const std::string& info) {
            logInfo("Banner Loaded {}", info);
            isBannerLoaded = true;
        };
        mediation->bannerLoadFailed = [this](const std::string& error) {
            logWarning("Banner Fail {}", error);
            isBannerLoaded = false;
        };
    });
    if (prefs().getInt(key::removeAds) == 0) loadBanner();
}

void MyAppStart::onDestroy() {
    if (!mediation) return;
    mediation->bannerLoaded = nullptr;
    mediation->bannerLoadFailed = nullptr;
}

void MyAppStart::loadBanner() {
    // A failed load sets the flag back to false, so a later call can try again.
    if (isBannerLoaded || !mediation) return;
    guardedSdkCall("banner load", [&] { mediation->loadBanner(); });
}

}  // namespace nv
