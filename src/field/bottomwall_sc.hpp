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

    static constexpr float kFlashRise = 0.1f;   // game seconds to full light
    static constexpr float kFlashHold = 0.22f;  // game seconds from the hit to the fade back
    static constexpr float kFlashFall = 0.05f;  // game seconds back to the rest alpha

    void start() override;
    /// Plays a wall's flash.
    void update() override;
    void onCollisionEnter(const Collision& c) override;
    /// Lands one ball: the first fixes the landing point; each slides there and hides.
    void collectBall(ballScript* ball);
    /// True from a wall's hit until its light is back at rest.
    bool flashing() const { return flashClock_ >= 0; }

private:
    void fadeWall();
    Routine waitandsetFalse(NodeRef ball);

    // The flash is played here rather than by a routine and tweens: walls are hit many times a
    // frame in a big volley, and this way a flash costs no allocation and no second start.
    float flashClock_ = -1;  // game seconds since the flash began; below 0 when none is under way
    float flashFrom_ = 0;    // the alpha the light rose from
    float fallFrom_ = -1;    // when the fade back began; below 0 before it
};

}  // namespace nv
