#pragma once
// Named animation clips on a node: small keyframe tracks defined in code that
// drive the local scale, a position offset, the rotation, the colour or the alpha of nodes
// at paths below the animated node ("" is the node itself, "0/3" is child 3 of
// child 0; names work too). play("hit") restarts a clip; a clip that does not
// loop ends on its last keys and stops.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/node_ref.hpp"

namespace nv {

class Renderable;

enum class AnimProperty {
    LocalScale,      ///< x, y, z
    PositionOffset,  ///< x, y, z added to the local position the node had when the clip started
    Color,           ///< r, g, b, a of the node's first drawn component
    Alpha,           ///< x: the alpha of that component
    LocalRotation,   ///< x: degrees about z
};

struct Keyframe {
    float time = 0;
    float v[4] = {0, 0, 0, 0};
};

struct AnimationTrack {
    std::string path;
    AnimProperty property = AnimProperty::LocalScale;
    std::vector<Keyframe> keys;  ///< sorted by time
    /// The value at time t: linear between keys, held outside them.
    Keyframe sample(float t) const;
};

struct AnimationClip {
    std::string name;
    float length = 0;  ///< seconds; the last key's time when left 0
    bool loop = false;
    std::vector<AnimationTrack> tracks;

    /// The clip's length (the stated one, or its last key).
    float duration() const;
};

class Animation : public BehaviourOf<Animation> {
public:
    Animation() = default;
    Animation(const Animation& o);

    /// Adds (or replaces) a clip under its name; the first clip added is the default.
    void addClip(std::shared_ptr<const AnimationClip> clip);
    const AnimationClip* clip(const std::string& name) const;
    /// Plays the default clip from its start.
    bool play();
    /// Plays the named clip from its start; false when there is no such clip.
    bool play(const std::string& name);
    /// Stops; the animated values stay where they are.
    void stop();
    bool isPlaying() const { return current_ != nullptr; }
    bool isPlaying(const std::string& name) const;
    /// Runs the clips on real time (they play while the game is paused).
    bool useUnscaledTime = false;
    /// Plays the default clip when the node is shown.
    bool playAutomatically = false;
    /// Applies the current clip at time t (for tests and tools).
    void sample(float t);

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    struct Bound {
        NodeRef node;
        Handle<Renderable> graphic;
        Vec3 basePosition;
    };
    void bind();
    void reserveBindings();

    std::vector<std::shared_ptr<const AnimationClip>> clips_;
    const AnimationClip* current_ = nullptr;
    std::vector<Bound> bound_;
    float time_ = 0;
};

}  // namespace nv
