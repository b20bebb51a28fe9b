#pragma once
// The first level's tutorial: darkens the field around the launch point, shows
// a hint and a finger swinging an aim line, holds them still once the player
// aims, and vanishes when the first volley leaves. Its parts are found by name
// in its own subtree: "kararti", "infoText", "interactiveElements" and, inside
// that, "aim" and "finger" (each with its looping animation).
#include "engine/core/node_ref.hpp"
#include "engine/core/scene_instance.hpp"

namespace nv {

class Image;
class Text;
class Animation;

class interactiveGuide : public SceneInstance<interactiveGuide> {
public:
    static constexpr float kFixedFingerX = -210;
    static constexpr float kFixedAimAngle = 38.3f;
    static constexpr float kFixSeconds = 0.4f;

    Image* kararti = nullptr;
    Text* infoText = nullptr;
    NodeRef aim;
    NodeRef finger;
    NodeRef interactiveElements;

    interactiveGuide() = default;
    interactiveGuide(const interactiveGuide& o) : SceneInstance(o) {}

    void awake() override;
    /// Starts the darkening and listens for the launch, which closes the tutorial.
    void start() override;
    /// Follows the launch point and holds the hint once the player aims.
    void update() override;

    /// Stops the swing and turns the finger and aim line to one fixed aim.
    void aimiSabitle();
    /// Shrinks every part to nothing at once.
    void closeGuide();
    bool aimFixed() const { return fixed_; }
    bool closed() const { return closed_; }

private:
    Routine startGuide();
    void followLaunchPoint();

    bool fixed_ = false;
    bool closed_ = false;
};

}  // namespace nv
