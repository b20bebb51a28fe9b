#pragma once
// The ad mediation service on this machine: house ads on the game's own
// screen, available as the ads setting says; the banner is a strip the game
// draws while `bannerShown()`.
#include "sdk/ad_mediation_sdk.hpp"
#include "sdk/ad_setting.hpp"
#include "sdk/house_ad_screen.hpp"

namespace nv {

class LocalAdMediation final : public AdMediationSdk {
public:
    static constexpr double kVideoSeconds = 5;
    static constexpr double kInterstitialSeconds = 3;

    LocalAdMediation(AdSetting setting, HouseAdScreen& screen) : setting_(setting), screen_(screen) {}

    void init(const std::string& appKey) override;
    bool isRewardedVideoAvailable() const override;
    void showRewardedVideo() override;
    void loadInterstitial() override;
    bool isInterstitialReady() const override { return interstitialReady_; }
    void showInterstitial() override;
    void loadBanner() override;
    void displayBanner() override { bannerHidden_ = false; }
    void hideBanner() override { bannerHidden_ = true; }

    /// Real time goes on: availability events, and the house ad's countdown.
    void tick(double realDelta);
    bool bannerShown() const { return bannerLoaded_ && !bannerHidden_; }
    /// Real seconds since the start of the run.
    double elapsed() const { return elapsed_; }
    const AdSetting& setting() const { return setting_; }

private:
    bool available() const { return setting_.availableAt(elapsed_); }

    AdSetting setting_;
    HouseAdScreen& screen_;
    double elapsed_ = 0;
    bool reportedAvailable_ = false;
    bool initialised_ = false;
    bool interstitialReady_ = false;
    bool bannerLoaded_ = false;
    bool bannerHidden_ = false;
};

}  // namespace nv
