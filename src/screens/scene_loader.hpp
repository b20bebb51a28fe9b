#pragma once
// Every scene change: the boot scene's first-run decision, and the menu and
// the game scene replacing each other behind the loading screen.
#include <string>

#include "engine/core/node_ref.hpp"
#include "engine/core/scene_instance.hpp"

namespace nv {

class Slider;
class Text;

class sceneLoader : public SceneInstance<sceneLoader> {
public:
    static constexpr int kBootScene = 0, kMenuScene = 1, kGameScene = 2;

    Slider* slider = nullptr;
    Text* progressText = nullptr;
    NodeRef loadingScreen;
    /// True only for the boot scene's loader: it makes the first-run decision.
    bool firstLoadingScreen = false;
    bool isLevelLoading = false;

    /// The scene the boot scene opens: the first level until it has been won ("level" 1 or less), then the menu.
    static int firstSceneFor(int level);
    struct Progress {
        float value;       ///< the bar, 0 to 1
        std::string text;  ///< a whole percentage followed by "%"
    };
    /// What the loading screen shows for a load's progress, which stops at 0.9 until the load is done.
    static Progress loadingProgress(float progress);

    /// "level" 0 becomes 1; the boot scene's loader then opens the menu or the first level.
    void start() override;

    /// The first run: level index 0 in the game scene, then the boot scene goes.
    void firstLoginLevelLoader(int index);
    /// Menu to game, on the level or mode the caller put in "activeLevel".
    void openInGame();
    /// Game to menu.
    void openOutGame();

private:
    /// A plain load behind the loading screen; refused while one runs.
    void LoadAsynchronously(int index, int closeIndex);
    /// The boot scene's load behind its splash.
    void LoadAsynchronouslyInstant(int index, int closeIndex);
};

}  // namespace nv
