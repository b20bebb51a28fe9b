#include "scenes/scene_registry.hpp"

#include <random>

#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "game/autoplay_bot.hpp"
#include "scenes/boot_scene.hpp"
#include "scenes/designer_scene.hpp"
#include "scenes/game_scene.hpp"
#include "scenes/menu_scene.hpp"
#include "scenes/showcase_scene.hpp"
#include "services/stored_progress.hpp"

namespace nv {

namespace {
constexpr int kBootScene = 0;
constexpr int kMenuScene = 1;
constexpr int kGameScene = 2;
constexpr int kDesignerScene = 4;
constexpr int kShowcaseScene = 5;
}  // namespace

const std::vector<SceneInfo>& sceneList() {
    static const std::vector<SceneInfo> scenes = {
        {kBootScene, "boot", "the boot scene (opens the menu, or the first level until it is won)"},
        {kMenuScene, "menu", "the menu with the level map"},
        {kGameScene, "game", "the game on the level in \"activeLevel\""},
        {kDesignerScene, "designer", "the level designer"},
        {kShowcaseScene, "showcase", "the engine showcase"},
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

void registerScenes(World& world, const SceneOptions& options) {
    SceneManager& sm = world.scenes();
    sm.registerScene(kBootScene, "boot", [](Scene& s, World& w) { buildBootScene(s, w); });
    sm.registerScene(kMenuScene, "menu", [](Scene& s, World& w) { buildMenuScene(s, w); });
    sm.registerScene(kGameScene, "game", [options](Scene& s, World& w) {
        buildGameScene(s, w);
        if (!options.autoplay) return;
        auto* bot = s.createNode("autoplayBot")->addComponent<AutoplayBot>();
        bot->kind = options.bot;
        bot->setSeed(options.seed ? *options.seed : std::random_device{}());
        bot->volleyLimit = options.volleys.value_or(0);
    });
    sm.registerScene(kDesignerScene, "designer", [](Scene& s, World& w) { buildDesignerScene(s, w); });
    sm.registerScene(kShowcaseScene, "showcase", [](Scene& s, World& w) { buildShowcaseScene(s, w); });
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
