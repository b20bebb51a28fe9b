#include "scenes/scene_registry.hpp"

#include <random>

#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "game/autoplay_bot.hpp"
#include "scenes/ads_scene.hpp"
#include "scenes/boot_scene.hpp"
#include "scenes/designer_scene.hpp"
#include "scenes/game_scene.hpp"
#include "scenes/menu_scene.hpp"
#include "scenes/showcase_scene.hpp"
#include "scenes/staged_show_scene.hpp"
#include "services/ad_manager_loader.hpp"
#include "services/stored_progress.hpp"

namespace nv {

namespace {
constexpr int kBootScene = 0;
constexpr int kMenuScene = 1;
constexpr int kGameScene = 2;
constexpr int kAdsScene = adManagerLoader::kAdsScene;
constexpr int kDesignerScene = 4;
constexpr int kShowcaseScene = 5;
constexpr int kStagedShowScene = 6;
}  // namespace

const std::vector<SceneInfo>& sceneList() {
    static const std::vector<SceneInfo> scenes = {
        {kBootScene, "boot", "the boot scene (opens the menu, or the first level until it is won)"},
        {kMenuScene, "menu", "the menu with the level map"},
        {kGameScene, "game", "the game on the level in \"activeLevel\""},
        {kAdsScene, "ads", "the ads scene (added by every other scene)"},
        {kDesignerScene, "designer", "the level designer"},
        {kShowcaseScene, "showcase", "the engine showcase"},
        {kStagedShowScene, "show", "the staged waypoint show (waypoint balls run into the ad brick)"},
    };
    return scenes;
}

std::string sceneListText() {
    std::string out;
    for (const SceneInfo& s : sceneList()) {
        if (!out.empty()) out += ", ";
        out += std::to_string(s.buildIndex) + " " + s.what;
    }
    return out;
}

namespace {
// Every scene a player opens brings the ads manager along if it is not there yet.
void addAdsLoader(Scene& s) { s.createNode("adManagerLoader")->addComponent<adManagerLoader>(); }
}  // namespace

void registerScenes(World& world, const SceneOptions& options) {
    SceneManager& sm = world.scenes();
    sm.registerScene(kBootScene, "boot", [](Scene& s, World& w) {
        buildBootScene(s, w);
        addAdsLoader(s);
    });
    sm.registerScene(kMenuScene, "menu", [](Scene& s, World& w) {
        buildMenuScene(s, w);
        addAdsLoader(s);
    });
    const AdSetting ads = options.ads.value_or(readAdSettingFile(world.dataFolder.empty() ? "." : world.dataFolder));
    sm.registerScene(kAdsScene, "ads",
                     [ads, options](Scene& s, World& w) { buildAdsScene(s, w, ads, options.headless); });
    sm.registerScene(kGameScene, "game", [options](Scene& s, World& w) {
        buildGameScene(s, w);
        addAdsLoader(s);
        if (!options.autoplay) return;
        auto* bot = s.createNode("autoplayBot")->addComponent<AutoplayBot>();
        bot->kind = options.bot;
        bot->setSeed(options.seed ? *options.seed : std::random_device{}());
        bot->volleyLimit = options.volleys.value_or(0);
    });
    sm.registerScene(kDesignerScene, "designer", [](Scene& s, World& w) { buildDesignerScene(s, w); });
    sm.registerScene(kShowcaseScene, "showcase", [](Scene& s, World& w) { buildShowcaseScene(s, w); });
    sm.registerScene(kStagedShowScene, "show", [](Scene& s, World& w) { buildStagedShowScene(s, w); });
    // As at every start-up, a fresh install has the first level unlocked, so winning it unlocks the next.
    // An unusable count reads as absent, so it is replaced the same way.
    if (StoredProgress::unlockedLevels(world.prefs()) == 0) world.prefs().setInt(key::level, 1);
    // The command line picks the level the way the level select does: by writing "activeLevel" first.
    if (options.level) world.prefs().setInt(key::activeLevel, *options.level);
    if (options.endless) world.prefs().setInt(key::activeLevel, -1);
}

int firstScene(const SceneOptions& options) {
    // The bot plays from the game scene on: it does not work the menu.
    if (options.level || options.endless || options.autoplay) return kGameScene;
    return kBootScene;
}

}  // namespace nv
