#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/autoplay_bot.hpp"
#include "sdk/ad_setting.hpp"

namespace nv {

class World;

/// What the command line asks of the scenes.
struct SceneOptions {
    std::optional<int> level;
    bool endless = false;
    bool autoplay = false;
    BotKind bot = BotKind::Player;
    std::optional<int> volleys;
    std::optional<uint64_t> seed;  ///< the bot's seed as well as the world's
    /// When house ads are available; unset: settings.json of the data folder decides.
    std::optional<AdSetting> ads;
    /// Ads close at the end of their countdown (no one is there to press close).
    bool headless = false;
};

/// A scene of the build.
struct SceneInfo {
    int buildIndex;
    const char* name;
    const char* what;  ///< for the command line's help
};

/// Every scene of the build, by build index.
const std::vector<SceneInfo>& sceneList();
/// The scenes as the command line's help lists them: "0 the boot scene, 1 the menu, ...".
std::string sceneListText();
/// Registers every scene of the game with the world's scene manager.
void registerScenes(World& world, const SceneOptions& options);
/// The build index the app opens first: the boot scene, or the game when a level, the endless mode or the bot is
/// asked for.
int firstScene(const SceneOptions& options);

}  // namespace nv
