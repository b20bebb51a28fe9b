#pragma once
// One scene change, carried past the unload of the scene that asked for it: it
// rides on that scene's loading screen, which moves to the persistent scene for
// the change. The scene left goes first, so no two scenes' controllers are ever
// alive together; the screen covers the gap and goes once the new scene is in.
#include <functional>

#include "engine/core/behaviour.hpp"

namespace nv {

class Node;
class World;
class Slider;
class Text;

class SceneChange : public BehaviourOf<SceneChange> {
public:
    /// Unloads `closeIndex`, loads `index` additively and makes it the active scene, showing the progress on
    /// `slider` and `percent` (either may be null) under `screen` (null: nothing is shown), which is shown and
    /// then destroyed; `finished` runs once the new scene is in.
    static void begin(World& world, Node* screen, Slider* slider, Text* percent, int index, int closeIndex,
                      std::function<void()> finished = {});

    SceneChange() = default;
    SceneChange(const SceneChange& o) : BehaviourOf(o) {}

private:
    Routine run(int index, int closeIndex);
    void show(float progress);

    Slider* slider_ = nullptr;
    Text* percent_ = nullptr;
    std::function<void()> finished_;
};

}  // namespace nv
