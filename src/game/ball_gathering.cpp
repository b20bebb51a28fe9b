#include "game/ball_gathering.hpp"

#include <array>

#include "engine/core/rigidbody_2d.hpp"
#include "engine/core/tween_manager.hpp"
#include "field/ball_script.hpp"
#include "game/game_controller.hpp"

namespace nv {

namespace {

// One routine for one landed ball or a whole recalled volley; the list is held in the routine's frame.
template <class Balls>
Routine gather(GameController& game, Balls balls, Vec2 ballshitposition, bool collusion, Vec2 mainPosition) {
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

}  // namespace

Routine BallGathering::toplariCek(GameController& game, std::vector<Handle<ballScript>> balls, Vec2 ballshitposition,
                                  bool collusion, Vec2 mainPosition) {
    return gather(game, std::move(balls), ballshitposition, collusion, mainPosition);
}

Routine BallGathering::gatherLanded(GameController& game, ballScript* ball, Vec2 landing) {
    // A thousand balls land in a volley: a list of one kept in place asks nothing of the heap.
    return gather(game, std::array<Handle<ballScript>, 1>{Handle<ballScript>(ball)}, landing, true, {0, 0});
}

}  // namespace nv
