#include "services/ad_manager_loader.hpp"

#include "engine/core/scene_manager.hpp"
#include "engine/core/world.hpp"
#include "services/ad_manager.hpp"

namespace nv {

void adManagerLoader::start() {
    SceneManager& scenes = world().scenes();
    if (AdManager::instance || !scenes.hasScene(kAdsScene) || scenes.getSceneByBuildIndex(kAdsScene)) return;
    // A load from inside a scene's start must not change which scene new objects go to.
    Scene* active = scenes.activeScene();
    scenes.loadScene(kAdsScene, LoadMode::Additive);
    scenes.setActiveScene(active);
}

}  // namespace nv
