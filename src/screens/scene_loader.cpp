/*
 * Chooses which scene follows which and hands the work to SceneChange. start repairs the time
 * scale and the level count, then in the boot scene picks the menu or the game; openInGame and
 * openOutGame later swap those two. Both load paths hide the banner before the change and show it
 * again from the finished callback.
 */
#include "screens/scene_loader.hpp"

#include <algorithm>

#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/slider.hpp"
#include "engine/gfx/text.hpp"
#include "screens/scene_change.hpp"
#include "services/ad_manager.hpp"
#include "services/analytics_events.hpp"
#include "services/pref_keys.hpp"
#include "services/stored_progress.hpp"

namespace nv {

namespace {
constexpr float kLoadedAt = 0.9f;  // a load reports at most this until it is done
}  // namespace

int sceneLoader::firstSceneFor(int level) { return level >= 2 ? kMenuScene : kGameScene; }

sceneLoader::Progress sceneLoader::loadingProgress(float progress) {
    // A progress of 0.45 gives 0.45 / 0.9 = 0.5 and "50%", and anything from 0.9 up is held at
    // "100%". The tiny addition keeps a product such as 69.99999 from being cut down to 69.
    const float v = std::clamp(progress / kLoadedAt, 0.0f, 1.0f);
    return {v, std::to_string(static_cast<int>(v * 100.0f + 1e-4f)) + "%"};
}

void sceneLoader::start() {
    // The time scale belongs to the whole run: a scene left while paused must not leave this one frozen.
    if (time().timeScale == 0) time().timeScale = 1;
    Prefs& p = prefs();
    // An unusable count reads as absent, so it is replaced the same way.
    if (StoredProgress::unlockedLevels(p) == 0) p.setInt(key::level, 1);
    if (!firstLoadingScreen) return;
    const Scene* active = world().scenes().activeScene();
    // The flag alone is not enough: the boot scene must also be the active one, or no first load
    // is started.
    if (!active || active->buildIndex() != kBootScene) return;
    if (firstSceneFor(StoredProgress::unlockedLevels(p)) == kMenuScene)
        LoadAsynchronouslyInstant(kMenuScene, kBootScene);
    else
        firstLoginLevelLoader(kGameScene);
}

void sceneLoader::firstLoginLevelLoader(int index) {
    // Stored before the load begins, so the game scene finds level index 0 as its active level; -1
    // there would mean the unlimited mode.
    prefs().setInt(key::activeLevel, 0);
    LoadAsynchronouslyInstant(index, kBootScene);
}

void sceneLoader::openInGame() {
    if (analyticsEvents* a = analyticsEvents::instance) {
        if (StoredProgress::activeLevel(prefs()) == -1)
            a->logEvent_UnlimitedMode();
        else
            a->logEvent_LevelMode();
    }
    LoadAsynchronously(kGameScene, kMenuScene);
}

void sceneLoader::openOutGame() { LoadAsynchronously(kMenuScene, kGameScene); }

void sceneLoader::LoadAsynchronously(int index, int closeIndex) {
    if (isLevelLoading) return;
    isLevelLoading = true;
    if (AdManager::instance) AdManager::instance->hideBanner();
    // This loader can be gone with the closed scene by the time the change finishes, so the
    // callback holds a handle and checks it, where a captured this could dangle.
    Handle<sceneLoader> self(this);
    SceneChange::begin(world(), loadingScreen.get(), slider, progressText, index, closeIndex, [self] {
        if (sceneLoader* l = self.get()) l->isLevelLoading = false;
        if (AdManager::instance) AdManager::instance->showBanner();
    });
}

void sceneLoader::LoadAsynchronouslyInstant(int index, int closeIndex) {
    if (slider) slider->setValue(0);
    if (AdManager::instance) AdManager::instance->hideBanner();
    SceneChange::begin(world(), loadingScreen.get(), slider, progressText, index, closeIndex, [] {
        if (AdManager::instance) AdManager::instance->showBanner();
    });
}

}  // namespace nv
