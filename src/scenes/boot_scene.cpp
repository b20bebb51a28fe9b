/*
 * Creates the loader and marks it as the first loading screen before the splash is built on it.
 */
#include "scenes/boot_scene.hpp"

#include "engine/core/scene.hpp"
#include "scenes/screen_builders.hpp"
#include "screens/scene_loader.hpp"

namespace nv {

void buildBootScene(Scene& scene, World&) {
    auto* loader = scene.createNode("sceneLoader")->addComponent<sceneLoader>();
    loader->firstLoadingScreen = true;
    buildBootSplash(scene, loader);
}

}  // namespace nv
