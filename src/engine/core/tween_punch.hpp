#pragma once
// Shakes a node's local scale or position around its start and brings it back exactly.
#include "engine/core/math_types.hpp"
#include "engine/core/tween_leaf.hpp"

namespace nv {

class TweenPunch : public TweenLeaf {
public:
    enum class Target { Scale, LocalPosition };

    /// `vibrato` is swings per second; `elasticity` (0..1) is how far the swings go past the start on the far side.
    TweenPunch(Target target, Vec3 punch, float duration, int vibrato, float elasticity);

protected:
    void capture() override;
    void write(float raw, float eased, double k) override;
    void writeStart() override;

private:
    void set(Vec3 v) const;

    Target target_;
    Vec3 punch_;
    float elasticity_;
    int halfSwings_;
    Vec3 from_{};
};

}  // namespace nv
