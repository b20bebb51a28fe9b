#pragma once
// Placeholder until the tween manager lands.
namespace nv {
class TweenManager {
public:
    /// Advances every tween: game-time tweens by dt, real-time ones by unscaledDt.
    void update(float dt, float unscaledDt);
};
}  // namespace nv
