#pragma once
// Draws the local ad services' house ad and banner: the ad covers the screen
// with its countdown until its close button appears; the banner is a strip at
// the bottom that the game's layouts leave room for.
#include <memory>

#include "engine/core/behaviour.hpp"
#include "engine/core/node_ref.hpp"

namespace nv {

class Text;
class HouseAdScreen;
class LocalAdMediation;
class AdNetworkSdk;
class LocalConsent;

class HouseAdView : public BehaviourOf<HouseAdView> {
public:
    NodeRef adRoot;
    NodeRef closeButton;
    NodeRef bannerRoot;
    NodeRef consentRoot;
    std::shared_ptr<LocalConsent> consent;
    bool autoAnswer = false;  ///< headless runs: no one answers, so ads stay non-personalised
    Text* title = nullptr;
    Text* countdown = nullptr;
    std::shared_ptr<HouseAdScreen> screen;
    std::shared_ptr<LocalAdMediation> mediation;
    std::shared_ptr<AdNetworkSdk> network;  ///< kept for the run with the screen it draws on

    void start() override;
    void update() override;
    /// The close button.
    void closePressed();
    /// The consent form's buttons.
    void consentAnswered(bool personalisedAds);

private:
    Routine followServices();
    void show();
};

}  // namespace nv
