#pragma once
// The game's one front to the ad mediation service. It shows rewarded videos
// and pays the kind the requester named once the video has played to its end,
// shows and reloads interstitials, and hides and shows the banner around
// scene loads. It lives in the ads scene for the whole run.
#include <string>
#include <vector>

#include "engine/core/node_ref.hpp"
#include "engine/core/scene_instance.hpp"

namespace nv {

class AdMediationSdk;
class AdNetworkSdk;
class AdButtonController;

class AdManager : public SceneInstance<AdManager> {
public:
    /// Real seconds that must pass between two interstitials.
    static constexpr double kInterstitialSpacing = 60;
    static constexpr int kCoinCooldownMinutes = 20;
    static constexpr int kInLevelCoins = 20;

    std::string reward;  ///< the pending reward kind; empty when none is pending
    int coinCount = 0;
    NodeRef interactableButton;  ///< the button that asked for coins: dimmed when they are paid
    std::vector<AdButtonController*> adButtonScriptList;
    bool isRewardedAdReady = false;
    AdMediationSdk* mediation = nullptr;  ///< scene data; null: no ads in this run
    AdNetworkSdk* network = nullptr;      ///< scene data: the app-open ads
    std::string appKey;

    AdManager() = default;
    AdManager(const AdManager& o) : SceneInstance(o), appKey(o.appKey) {}

    void awake() override;
    void start() override;
    void onDestroy() override;
    /// A return to the app may show the app-open ad.
    void onApplicationPause(bool paused) override;

    void showRewardedAd(const std::string& gelenReward);
    void ShowMediationRewardedVideo();
    void LoadMediationInteristitial();
    void LoadInterstitialAd() { LoadMediationInteristitial(); }
    /// Shows a ready interstitial, except during a volley, while aiming or within a minute of the last one.
    void ShowMediationInteristitial();
    void ShowInterstitialAd() { ShowMediationInteristitial(); }
    void hideBanner();
    void showBanner();
    void setCoinCount(int count) { coinCount = count; }
    void setRequestButton(Node* gelenButton) { interactableButton = gelenButton; }
    void adButtonFunctionAll();
    /// A rewarded video closed: pays the pending kind when it played to its end.
    void giveReward(bool completed = true);

    /// Real time of the last interstitial shown; negative before the first.
    double lastInterstitialAt() const { return lastInterstitialAt_; }

private:
    void payCoins(int count, bool inGame);
    void dimInGame(Node* button);
    void dimInMenu(Node* button);
    void storeCoinCooldown();

    double lastInterstitialAt_ = -1;
    bool started_ = false;
};

}  // namespace nv
