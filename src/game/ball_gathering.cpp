#include "game/ball_gathering.hpp"

#include "engine/core/rigidbody_2d.hpp"
#include "engine/core/tween_manager.hpp"
#include "field/ball_script.hpp"
#include "game/game_controller.hpp"

namespace nv {

Routine BallGathering::toplariCek(GameController& game, std::vector<Handle<ballScript>> balls, Vec2 ballshitposition,
                                  bool collusion, Vec2 mainPosition) {
    for (auto& h : balls) {
        ballScript* b = h.get();
        if (!b) continue;
        if (auto* rb = b->getComponent<Rigidbody2D>()) {
            rb->setBodyType(BodyType::Kinematic);
            rb->setVelocity({0, 0});
        }
        if (collusion) {
            const Vec3 p = b->node()->position();
            b->node()->setPosition({p.x, ballshitposition.y, 0});
        } else if (Node* c = b->node()->child(0)) {
            c->setActive(false);
        }
    }
    co_await wait(0.25f);
    // No landing point yet (a recall before any ball came down): the launcher's x.
    const float x = ballshitposition.lengthSq() < 1e-10f ? mainPosition.x : ballshitposition.x;
    for (auto& h : balls)
        if (ballScript* b = h.get()) game.tweens().move(b->node(), {x, mainPosition.y, 0}, 0.25f);
    co_await wait(0.25f);
    for (auto& h : balls)
        if (ballScript* b = h.get()) b->node()->setActive(false);
    co_await nextFrame();
}

}  // namespace nv
