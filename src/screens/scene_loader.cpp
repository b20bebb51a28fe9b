#include "screens/scene_loader.hpp"

#include <algorithm>

#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/slider.hpp"
#include "engine/gfx/text.hpp"
#include "services/analytics_events.hpp"
#include "services/pref_keys.hpp"

namespace nv {

sceneLoader* sceneLoader::instance = nullptr;

namespace {
constexpr float kLoadedAt = 0.9f;  // a load reports at most this until it is done

// Brings a scene loaded additively to the front once it is in, so objects made without a parent from
// now on belong to it and not to the scene about to go.
void activateWhenLoaded(World& w, AsyncOperation& op, int index) {
    World* world = &w;
    op.completed = [world, index] {
        if (Scene* s = world->scenes().getSceneByBuildIndex(index)) world->scenes().setActiveScene(s);
    };
}

void unload(World& w, int index) {
    if (!w.scenes().getSceneByBuildIndex(index)) return;
    w.scenes().unloadSceneAsync(index);
    if (w.scenes().releaseUnusedAssets) w.scenes().releaseUnusedAssets();
}
}  // namespace

int sceneLoader::firstSceneFor(int level) { return level >= 2 ? kMenuScene : kGameScene; }

sceneLoader::Progress sceneLoader::loadingProgress(float progress) {
    const float v = std::clamp(progress / kLoadedAt, 0.0f, 1.0f);
    return {v, std::to_string(static_cast<int>(v * 100.0f + 1e-4f)) + "%"};
}

void sceneLoader::awake() { instance = this; }

void sceneLoader::onDestroy() {
    if (instance == this) instance = nullptr;
}

void sceneLoader::start() {
    // The time scale belongs to the whole run: a scene left while paused must not leave this one frozen.
    if (time().timeScale == 0) time().timeScale = 1;
    Prefs& p = prefs();
    if (p.getInt(key::level) == 0) p.setInt(key::level, 1);
    if (!firstLoadingScreen) return;
    const Scene* active = world().scenes().activeScene();
    if (!active || active->buildIndex() != kBootScene) return;
    if (firstSceneFor(p.getInt(key::level)) == kMenuScene)
        startRoutine(LoadAsynchronouslyInstant(kMenuScene, kBootScene));
    else
        firstLoginLevelLoader(kGameScene);
}

void sceneLoader::firstLoginLevelLoader(int index) {
    prefs().setInt(key::activeLevel, 0);
    startRoutine(LoadAsynchronouslyInstant(index, kBootScene));
}

void sceneLoader::openInGame() {
    if (analyticsEvents* a = analyticsEvents::instance) {
        if (prefs().getInt(key::activeLevel) == -1)
            a->logEvent_UnlimitedMode();
        else
            a->logEvent_LevelMode();
    }
    startRoutine(LoadAsynchronously(kGameScene, kMenuScene));
}

void sceneLoader::openOutGame() { startRoutine(LoadAsynchronously(kMenuScene, kGameScene)); }

void sceneLoader::showProgress(float progress) {
    const Progress shown = loadingProgress(progress);
    if (slider) slider->setValue(shown.value);
    if (progressText) progressText->setText(shown.text);
}

Routine sceneLoader::LoadAsynchronously(int index, int closeIndex) {
    if (isLevelLoading) co_return;
    isLevelLoading = true;
    if (Node* screen = loadingScreen.get()) screen->setActive(true);
    showProgress(0);
    auto op = world().scenes().loadSceneAsync(index, LoadMode::Additive);
    activateWhenLoaded(world(), *op, index);
    while (!op->isDone) {
        showProgress(op->progress);
        co_await nextFrame();
    }
    showProgress(op->progress);
    // The scene left goes only once the new one is in, so the loading screen covers the whole change.
    const bool leavingOwnScene = node()->scene() && node()->scene()->buildIndex() == closeIndex;
    unload(world(), closeIndex);
    if (leavingOwnScene) co_return;
    if (Node* screen = loadingScreen.get()) screen->setActive(false);
    isLevelLoading = false;
}

Routine sceneLoader::LoadAsynchronouslyInstant(int index, int closeIndex) {
    if (slider) slider->setValue(0);
    auto op = world().scenes().loadSceneAsync(index, LoadMode::Additive);
    activateWhenLoaded(world(), *op, index);
    while (!op->isDone) {
        if (!slider || slider->value() < 1) showProgress(op->progress);
        co_await nextFrame();
    }
    showProgress(op->progress);
    // As with a plain load, the boot scene stays up until the scene it opens is in.
    unload(world(), closeIndex);
}

}  // namespace nv
