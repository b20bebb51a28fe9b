/*
 * Checks two pure rules of the scene loader from tables of input and expected output, with no
 * world behind them.
 */
#include <gtest/gtest.h>

#include "screens/scene_loader.hpp"

namespace nv {
namespace {

// Level 2 is the first value that means a won level; anything below it, negative values too, opens
// the game.
TEST(SceneLoaderRules, TheFirstLevelOpensUntilItIsWonThenTheMenu) {
    const struct {
        int level, scene;
    } cases[] = {{0, sceneLoader::kGameScene},
                 {1, sceneLoader::kGameScene},
                 {2, sceneLoader::kMenuScene},
                 {7, sceneLoader::kMenuScene},
                 {-3, sceneLoader::kGameScene}};
    for (const auto& c : cases) EXPECT_EQ(sceneLoader::firstSceneFor(c.level), c.scene) << c.level;
}

TEST(SceneLoaderRules, TheProgressNeverPassesAHundredAndIsFullFromNineTenths) {
    const struct {
        float progress, value;
        const char* text;
    } cases[] = {{0, 0, "0%"},
                 {0.3f, 0.3333f, "33%"},
                 {0.45f, 0.5f, "50%"},
                 {0.6f, 0.6667f, "66%"},
                 {0.8999f, 0.9999f, "99%"},
                 {0.9f, 1, "100%"},
                 {0.95f, 1, "100%"},
                 {1, 1, "100%"},
                 {3, 1, "100%"},
                 {-1, 0, "0%"}};
    for (const auto& c : cases) {
        const sceneLoader::Progress p = sceneLoader::loadingProgress(c.progress);
        EXPECT_NEAR(p.value, c.value, 1e-3f) << c.progress;
        EXPECT_EQ(p.text, c.text) << c.progress;
    }
}

}  // namespace
}  // namespace nv
