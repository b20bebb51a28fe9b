#pragma once
// Moves a node's world position to an end point while its height adds hops.
#include "engine/core/math_types.hpp"
#include "engine/core/tween_leaf.hpp"

namespace nv {

class TweenJump : public TweenLeaf {
public:
    /// `power` is each hop's height above the straight path; `jumps` is at least 1.
    TweenJump(Vec3 end, float power, int jumps, float duration);

protected:
    void capture() override;
    void write(float raw, float eased, double k) override;
    void writeStart() override;

private:
    Vec3 given_;
    float power_;
    int jumps_;
    Vec3 from_{};
    Vec3 to_{};
};

}  // namespace nv
