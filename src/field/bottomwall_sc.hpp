#pragma once
// The walls around the field. The floor (bottomwall set) collects the balls of
// a volley; the others flash when hit.
#include "engine/core/behaviour.hpp"
#include "engine/core/math_types.hpp"
#include "engine/core/node_ref.hpp"

namespace nv {

class ShootSc;
class Image;
class SpriteRenderer;
class ballScript;

class bottomwallSc : public BehaviourOf<bottomwallSc> {
public:
    ShootSc* shootsc = nullptr;
    Vec2 ballsHitPosition{0, 0};
    bool bottomwall = false;
    SpriteRenderer* sprite = nullptr;  ///< the wall's picture whose alpha flashes
    float startFade = 0;

    bottomwallSc() = default;
    bottomwallSc(const bottomwallSc&) = default;

    void start() override;
    void onCollisionEnter(const Collision& c) override;
    /// Lands one ball: the first fixes the landing point; each slides there and hides.
    void collectBall(ballScript* ball);

private:
    Routine fadeWall();
    Routine waitandsetFalse(NodeRef ball);
};

}  // namespace nv
