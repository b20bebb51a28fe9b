#pragma once
#include "sdk/ad_setting.hpp"

namespace nv {

class Scene;
class World;

/// Height of the bottom banner in canvas units; the layouts keep their bottom controls above it.
inline constexpr float kBannerHeight = 130;

/// The ads scene: the ads manager over the local house ads, and the view that draws them. `autoClose`: each ad
/// closes at the end of its countdown (headless runs).
void buildAdsScene(Scene& scene, World& world, const AdSetting& setting, bool autoClose);

}  // namespace nv
