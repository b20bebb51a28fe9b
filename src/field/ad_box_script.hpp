#pragma once
// The ad brick of the staged show: a brick that swallows every waypoint ball
// that hits it and, at exactly 0, ends the show with its burst instead of
// scoring: the remaining waypoint balls stop and fade, and the brick goes.
#include "engine/core/node_ref.hpp"
#include "field/box_script.hpp"

namespace nv {

class ParticleSystem;

class adBoxScript : public BehaviourOf<adBoxScript, boxScript> {
public:
    /// The burst; kept outside the brick, which switches itself off, and played where the brick stood.
    Handle<ParticleSystem> adParticle;

    adBoxScript() = default;
    adBoxScript(const adBoxScript& o) : BehaviourOf(o), adParticle(o.adParticle) {}

    void onCollisionEnter(const Collision& c) override;

protected:
    /// No points, no destroyed list, no win check and no explosion lines, even on an exploding brick.
    void broken() override;
};

}  // namespace nv
