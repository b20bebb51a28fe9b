/*
 * Swaps one scene for another behind a loading screen that survives the unload. begin detaches the
 * screen from the closing scene and puts a SceneChange on it; its routine then unloads, loads,
 * draws the progress each frame, calls finished and destroys its own node.
 */
#include "screens/scene_change.hpp"

#include "engine/core/world.hpp"
#include "engine/gfx/slider.hpp"
#include "engine/gfx/text.hpp"
#include "screens/scene_loader.hpp"

namespace nv {

// slider and percent are plain pointers still used after the unload, so they must sit under screen
// and move with it.
void SceneChange::begin(World& w, Node* screen, Slider* slider, Text* percent, int index, int closeIndex,
                        std::function<void()> finished) {
    if (!screen) {
        screen = w.createNode("sceneChange");
        slider = nullptr;
        percent = nullptr;
    }
    screen->setActive(true);
    // This must come before run starts, because the routine lives on this node and would go with
    // the scene it unloads.
    w.scenes().dontDestroyOnLoad(screen);
    auto* change = screen->addComponent<SceneChange>();
    change->slider_ = slider;
    change->percent_ = percent;
    change->finished_ = std::move(finished);
    change->show(0);
    change->startRoutine(change->run(index, closeIndex));
}

void SceneChange::show(float progress) {
    const sceneLoader::Progress shown = sceneLoader::loadingProgress(progress);
    if (slider_) slider_->setValue(shown.value);
    if (percent_) percent_->setText(shown.text);
}

Routine SceneChange::run(int index, int closeIndex) {
    World& w = world();
    SceneManager& scenes = w.scenes();
    if (scenes.getSceneByBuildIndex(closeIndex)) {
        scenes.unloadSceneAsync(closeIndex);
        if (scenes.releaseUnusedAssets) scenes.releaseUnusedAssets();
    }
    auto op = scenes.loadSceneAsync(index, LoadMode::Additive);
    World* wp = &w;
    // Objects made without a parent from now on belong to the new scene, not to one that stays loaded.
    op->completed = [wp, index] {
        if (Scene* s = wp->scenes().getSceneByBuildIndex(index)) wp->scenes().setActiveScene(s);
    };
    while (!op->isDone) {
        show(op->progress);
        co_await nextFrame();
    }
    // The loop exits before drawing the value the load finished with, so it is drawn here.
    show(op->progress);
    if (finished_) finished_();
    // Drawn once more over the new scene's first frame, then gone.
    w.destroy(node());
}

}  // namespace nv
