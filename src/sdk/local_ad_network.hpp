#pragma once
// The ad network service on this machine: the app-open ad is a house ad on
// the game's own screen, available as the ads setting says.
#include "sdk/ad_network_sdk.hpp"
#include "sdk/ad_setting.hpp"
#include "sdk/house_ad_screen.hpp"

namespace nv {

class LocalAdNetwork final : public AdNetworkSdk {
public:
    static constexpr double kAppOpenSeconds = 3;

    /// `elapsed` reads the real seconds since the start of the run (the mediation's clock).
    LocalAdNetwork(AdSetting setting, HouseAdScreen& screen, std::function<double()> elapsed)
        : setting_(setting), screen_(screen), elapsed_(std::move(elapsed)) {}

    void initialize() override { initialised_ = true; }
    void loadAppOpenAd(std::function<void(const std::string& error)> done) override;
    bool hasAppOpenAd() const override { return held_; }
    void destroyAppOpenAd() override { held_ = false; }
    void showAppOpenAd(std::function<void(const std::string& error)> closed) override;

private:
    AdSetting setting_;
    HouseAdScreen& screen_;
    std::function<double()> elapsed_;
    bool initialised_ = false;
    bool held_ = false;
};

}  // namespace nv
