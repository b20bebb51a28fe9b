#pragma once
#include <optional>

namespace nv {

class World;

/// What the command line asks of the scenes.
struct SceneOptions {
    std::optional<int> level;
    bool endless = false;
    bool autoplay = false;
    std::optional<int> volleys;
};

/// Registers every scene of the game with the world's scene manager.
void registerScenes(World& world, const SceneOptions& options);
/// The build index the app opens first.
int firstScene(const SceneOptions& options);

}  // namespace nv
