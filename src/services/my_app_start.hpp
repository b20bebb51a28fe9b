#pragma once
// Starts the ad mediation service with the app and loads its bottom banner,
// unless the player has removed ads.
#include "engine/core/scene_instance.hpp"

namespace nv {

class AdMediationSdk;

class MyAppStart : public SceneInstance<MyAppStart> {
public:
    AdMediationSdk* mediation = nullptr;  ///< scene data
    bool isBannerLoaded = false;

    void start() override;
    void onDestroy() override;
    void loadBanner();
};

}  // namespace nv
