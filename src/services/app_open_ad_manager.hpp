#pragma once
// Keeps one app-open ad loaded and shows it when the player comes back to the
// app, except right after the game itself sent the player to a full-screen ad
// or dialog (the skip flag). An ad older than four hours is not shown.
#include "engine/core/clock.hpp"
#include "engine/core/scene_instance.hpp"

namespace nv {

class AdNetworkSdk;

class AppOpenAdManager : public SceneInstance<AppOpenAdManager> {
public:
    static constexpr int64_t kAdLifetimeSeconds = 4 * 3600;

    AdNetworkSdk* network = nullptr;  ///< scene data
    bool isShowingAd = false;         ///< the skip flag: the next return to the app shows no ad
    DateTime loadTime;                ///< UTC

    void awake() override;
    void onDestroy() override;

    bool IsAdAvailable() const;
    void LoadAppOpenAd();
    void ShowAdIfAvailable();
    void ShowAppOpenAd();
};

}  // namespace nv
