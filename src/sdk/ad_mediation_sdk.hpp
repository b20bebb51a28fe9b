#pragma once
// The ad mediation service: rewarded videos, interstitials and a bottom
// banner. Its events arrive on the main thread through the functions below;
// an unset one is not called.
#include <functional>
#include <string>

namespace nv {

class AdMediationSdk {
public:
    virtual ~AdMediationSdk() = default;

    virtual void init(const std::string& appKey) = 0;
    virtual bool isRewardedVideoAvailable() const = 0;
    virtual void showRewardedVideo() = 0;
    virtual void loadInterstitial() = 0;
    virtual bool isInterstitialReady() const = 0;
    virtual void showInterstitial() = 0;
    virtual void loadBanner() = 0;
    virtual void displayBanner() = 0;
    virtual void hideBanner() = 0;

    std::function<void(bool available)> rewardedAvailabilityChanged;
    /// `completed` is false when the player left the video before its end.
    std::function<void(bool completed)> rewardedClosed;
    std::function<void()> interstitialClosed;
    std::function<void(const std::string& error)> interstitialShowFailed;
    std::function<void(const std::string& info)> bannerLoaded;
    std::function<void(const std::string& error)> bannerLoadFailed;
};

}  // namespace nv
