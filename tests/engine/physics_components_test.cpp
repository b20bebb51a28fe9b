// Rigidbody2D, CircleCollider2D and BoxCollider2D on nodes: placements follow
// the nodes, balls write back, and contacts reach the nodes' behaviours.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/box_collider_2d.hpp"
#include "engine/core/circle_collider_2d.hpp"
#include "engine/core/physics_system.hpp"
#include "engine/core/rigidbody_2d.hpp"
#include "engine/core/world.hpp"
#include "test_world.hpp"

namespace nv {
namespace {

// Runs the physics components on real nodes in a small world and checks what the nodes and their
// behaviours see. The fixture finds or makes a PhysicsSystem, builds balls and boxes that each
// carry a Listener, and calls fixedStep by hand, so each test decides exactly how many steps pass.
// The tests then read the contacts the Listeners wrote down, along with the bodies' velocities and
// the nodes' positions. Most distances are chosen so that the contact falls in a known step.
constexpr float kStep = 0.02f;
// At kStep this is 4.8 units a step, the figure behind the step counts in the tests.
constexpr float kSpeed = 240.0f;

// One contact as its listener got it. what is "collision", "enter" or "stay", and other is the
// node on the far side. Trigger calls bring no normal or velocity, so both stay zero for them.
struct Heard {
    std::string what;
    Node* other;
    Vec2 normal;
    Vec2 relativeVelocity;
};

// Writes down every contact call; optionally switches its own node off on the first hit.
class Listener : public BehaviourOf<Listener> {
public:
    std::vector<Heard> heard;
    bool hideOnHit = false;
    void onCollisionEnter(const Collision& c) override {
        heard.push_back({"collision", c.node, c.normal, c.relativeVelocity});
        // The hit is written down first, so it still counts in heard. The node goes inactive while
        // the system is still handing out the contacts of this step.
        if (hideOnHit) node()->setActive(false);
    }
    void onTriggerEnter(Collider2D* c) override { heard.push_back({"enter", c->node(), {}, {}}); }
    void onTriggerStay(Collider2D* c) override { heard.push_back({"stay", c->node(), {}, {}}); }
};

class PhysicsComponents : public ::testing::Test {
protected:
    // Uses the system the world already has, if there is one, and otherwise makes one that the
    // fixture owns. physics points at either and owns neither.
    void SetUp() override {
        world = test::makeWorld();
        physics = PhysicsSystem::of(*world);
        if (!physics) {
            own = std::make_unique<PhysicsSystem>(*world);
            physics = own.get();
        }
    }
    // The world goes first, while a system held by own still exists for the components that go
    // down with it. Left to themselves, the members would be destroyed in reverse order of
    // declaration, own before world.
    void TearDown() override {
        world.reset();
        own.reset();
    }

    // The position and radius are local, so a scaled parent scales both. The Rigidbody2D keeps its
    // default type, under which it flies and bounces.
    Node* ball(Node* parent, Vec2 local, float radius) {
        Node* n = parent->createChild("ball");
        n->tag = "ball";
        n->setLocalPosition(local);
        n->addComponent<Rigidbody2D>();
        n->addComponent<CircleCollider2D>(radius);
        n->addComponent<Listener>();
        return n;
    }
    // Has no Rigidbody2D, so the box stays where its node is put and a hit does not move it.
    Node* box(Node* parent, Vec2 local, Vec2 size, bool trigger = false) {
        Node* n = parent->createChild("box");
        n->setLocalPosition(local);
        n->addComponent<BoxCollider2D>(size)->setTrigger(trigger);
        n->addComponent<Listener>();
        return n;
    }
    Node* root() { return world->scenes().activeScene()->root(); }
    // Steps the physics alone; no frame of the world is run.
    void steps(int n) {
        for (int i = 0; i < n; ++i) physics->fixedStep(kStep);
    }

    std::unique_ptr<World> world;
    std::unique_ptr<PhysicsSystem> own;
    PhysicsSystem* physics = nullptr;
};

// The brick's lower face is at 9, so the ball touches with its centre at 8: it is at 4.8 after one
// step and hits in the second. The third step shows that the one bounce is not reported twice.
TEST_F(PhysicsComponents, BallBouncesOffBrickAndBothSidesHearIt) {
    Node* b = ball(root(), {0, 0}, 1);
    Node* brick = box(root(), {0, 10}, {10, 2});
    b->getComponent<Rigidbody2D>()->setVelocity({0, kSpeed});
    steps(3);
    const auto& ballHeard = b->getComponent<Listener>()->heard;
    const auto& brickHeard = brick->getComponent<Listener>()->heard;
    ASSERT_EQ(ballHeard.size(), 1u);
    ASSERT_EQ(brickHeard.size(), 1u);
    EXPECT_EQ(ballHeard[0].other, brick);
    EXPECT_EQ(brickHeard[0].other, b);
    EXPECT_NEAR(ballHeard[0].normal.y, -1, 1e-5f);  // from the brick towards the ball
    EXPECT_NEAR(brickHeard[0].normal.y, 1, 1e-5f);
    EXPECT_LT(b->getComponent<Rigidbody2D>()->velocity().y, 0);
    // Compared exactly, because the node's position is written from the body's.
    EXPECT_EQ(b->position().xy(), b->getComponent<Rigidbody2D>()->position());
}

TEST_F(PhysicsComponents, ScaledFieldRootGivesWorldSizedShapes) {
    // The play field's root is scaled 20x: a ball of local radius 0.1 is 2 world units.
    Node* field = root()->createChild("field");
    field->setLocalScale({20, 20, 1});
    Node* b = ball(field, {0.5f, 0}, 0.1f);
    Node* brick = box(field, {0.5f, 5}, {0.5f, 0.5f});
    // 12000 for one step of 0.02 at mass 1 gives 240 in world units. The field's scale applies to
    // the node's local position, not to the force: 4.8 units of travel are 0.24 local.
    b->getComponent<Rigidbody2D>()->addForce({0, 12000});
    steps(1);
    EXPECT_NEAR(b->getComponent<Rigidbody2D>()->velocity().y, kSpeed, 1e-3f);
    EXPECT_NEAR(b->localPosition().y, kSpeed * kStep / 20, 1e-5f);
    // The ball is at (10, 4.8) by now, right in the cast's path, yet the brick is the expected
    // hit: the cast passes over the ball.
    const auto hit = physics->circleCast({10, 0}, 2, {0, 1}, 300.4f, 1);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, brick->getComponent<BoxCollider2D>());
    EXPECT_NEAR(hit->point.y, 95, 1e-3f);  // the brick's lower face: (5 - 0.25) * 20
    // The touch comes with the centre at 95 - 2 = 93, in the 20th step of flight. The remaining
    // steps bring the ball back down without meeting anything else.
    steps(30);
    ASSERT_EQ(b->getComponent<Listener>()->heard.size(), 1u);
    EXPECT_LT(b->getComponent<Rigidbody2D>()->velocity().y, 0);
}

// Left at 100, the brick would be out of reach of three steps, which cover 14.4 units, so the
// first hit proves that the collider followed its node.
TEST_F(PhysicsComponents, MovedNodeMovesItsCollider) {
    Node* b = ball(root(), {0, 0}, 1);
    Node* brick = box(root(), {0, 100}, {10, 2});
    b->getComponent<Rigidbody2D>()->setVelocity({0, kSpeed});
    brick->setLocalPosition({0, 10});  // a slide between two steps
    steps(3);
    ASSERT_EQ(brick->getComponent<Listener>()->heard.size(), 1u);
    brick->setLocalRotation(90);  // now 2 wide and 10 tall, still in the way
    brick->setLocalPosition({20, 0});
    b->setPosition({0, 0, 0});
    b->getComponent<Rigidbody2D>()->setVelocity({kSpeed, 0});
    // The turned brick's near side is at 20 - 1 = 19, so the ball touches at 18, in the fourth
    // step.
    steps(5);
    ASSERT_EQ(brick->getComponent<Listener>()->heard.size(), 2u);
    // Each side gets the normal that points towards itself; the brick lies to the right of the
    // ball, hence +1.
    EXPECT_NEAR(brick->getComponent<Listener>()->heard[1].normal.x, 1, 1e-5f);
}

// The tile spans 7 to 17, so the ball, at 4.8, 9.6, 14.4 and 19.2 after each step, enters in the
// second and is past it after the fourth. Both sides hear the same number of calls, and the speed
// stays as it was because a trigger does not push.
TEST_F(PhysicsComponents, TriggerTileIsEnteredOnceThenStayedIn) {
    Node* b = ball(root(), {0, 0}, 1);
    Node* tile = box(root(), {0, 12}, {10, 10}, true);
    b->getComponent<Rigidbody2D>()->setVelocity({0, kSpeed});
    steps(6);
    const auto& tileHeard = tile->getComponent<Listener>()->heard;
    const auto& ballHeard = b->getComponent<Listener>()->heard;
    ASSERT_GE(tileHeard.size(), 3u);
    EXPECT_EQ(tileHeard[0].what, "enter");
    for (size_t i = 1; i < tileHeard.size(); ++i) EXPECT_EQ(tileHeard[i].what, "stay");
    EXPECT_EQ(tileHeard[0].other, b);
    ASSERT_EQ(ballHeard.size(), tileHeard.size());
    EXPECT_EQ(ballHeard[0].other, tile);
    EXPECT_NEAR(b->getComponent<Rigidbody2D>()->velocity().y, kSpeed, 1e-3f);
}

TEST_F(PhysicsComponents, HiddenNodeTakesNoPartUntilShownAgain) {
    Node* b = ball(root(), {0, 0}, 1);
    Node* brick = box(root(), {0, 10}, {10, 2});
    brick->setActive(false);
    auto* rb = b->getComponent<Rigidbody2D>();
    rb->setVelocity({0, kSpeed});
    steps(3);
    EXPECT_TRUE(b->getComponent<Listener>()->heard.empty());
    // Three steps take the ball to 14.4, beyond the hidden brick's top at 11, so it has room to
    // come back down onto the brick.
    EXPECT_GT(b->position().y, 12);
    brick->setActive(true);
    rb->setVelocity({0, -kSpeed});
    steps(3);
    EXPECT_EQ(b->getComponent<Listener>()->heard.size(), 1u);

    // A hidden ball keeps its settings and flies on when shown.
    b->setActive(false);
    rb->setVelocity({kSpeed, 0});
    // While the node is hidden the body has no id in the solver. The velocity set in that time is
    // kept by the component and applies once the node is shown.
    EXPECT_TRUE(rb->id().isNull());
    b->setActive(true);
    const float x = b->position().x;
    steps(1);
    EXPECT_NEAR(b->position().x, x + kSpeed * kStep, 1e-3f);
}

// Both balls touch at a height of 1, well within the step's 4.8 units, so two contacts are waiting
// when the first callback runs.
TEST_F(PhysicsComponents, CallbackThatHidesTheBrickStopsItsLaterContacts) {
    // Two balls hit the same brick in one step; the first hit hides it, as a broken brick is.
    Node* a = ball(root(), {-2, 0}, 1);
    Node* c = ball(root(), {2, 0}, 1);
    Node* brick = box(root(), {0, 3}, {10, 2});
    brick->getComponent<Listener>()->hideOnHit = true;
    a->getComponent<Rigidbody2D>()->setVelocity({0, kSpeed});
    c->getComponent<Rigidbody2D>()->setVelocity({0, kSpeed});
    steps(1);
    EXPECT_FALSE(brick->activeSelf());
    EXPECT_EQ(brick->getComponent<Listener>()->heard.size(), 1u);
    // Which ball is served first is left open, so the two are added up: the second contact is
    // dropped for the ball as well as for the brick.
    const size_t heardByBalls = a->getComponent<Listener>()->heard.size() + c->getComponent<Listener>()->heard.size();
    EXPECT_EQ(heardByBalls, 1u);
    steps(5);
    EXPECT_EQ(brick->getComponent<Listener>()->heard.size(), 1u);
}

// On a hit, removes the behaviour listed after it and adds a new listener.
class Rearranger : public BehaviourOf<Rearranger> {
public:
    Behaviour* victim = nullptr;
    Rigidbody2D* otherBody = nullptr;
    void onCollisionEnter(const Collision& c) override {
        otherBody = c.rigidbody;
        // The change happens on the first hit only. victim is cleared once destroyed, so a later
        // hit cannot use the stale pointer.
        if (!victim) return;
        world().destroyImmediate(victim);
        victim = nullptr;
        node()->addComponent<Listener>();
    }
};

TEST_F(PhysicsComponents, ACallbackRemovingOrAddingBehavioursOfItsNodeIsSafe) {
    Node* b = ball(root(), {0, 0}, 1);
    Node* brick = root()->createChild("brick");
    brick->setLocalPosition({0, 10});
    brick->addComponent<BoxCollider2D>(Vec2{10, 2});
    // Must be added before the Listener: the victim then comes later in the node's list and is
    // removed before its turn.
    auto* first = brick->addComponent<Rearranger>();
    first->victim = brick->addComponent<Listener>();
    b->getComponent<Rigidbody2D>()->setVelocity({0, kSpeed});
    steps(3);
    EXPECT_EQ(first->otherBody, b->getComponent<Rigidbody2D>());
    // The removed listener heard nothing; the one added during the call hears only later contacts.
    const auto listeners = brick->getComponents<Listener>();
    ASSERT_EQ(listeners.size(), 1u);
    EXPECT_TRUE(listeners[0]->heard.empty());
    EXPECT_EQ(b->getComponent<Listener>()->heard.size(), 1u);
}

// The brick would be hit in the first step, its lower face being 1 unit from the ball's edge, so
// silence shows that its collider went with the node. After the ball goes too, the solver must
// hold no body and no collider.
TEST_F(PhysicsComponents, DestroyedNodesLeaveNoDanglingContacts) {
    Node* b = ball(root(), {0, 0}, 1);
    Node* brick = box(root(), {0, 3}, {10, 2});
    b->getComponent<Rigidbody2D>()->setVelocity({0, kSpeed});
    world->destroyImmediate(brick);
    steps(3);
    EXPECT_TRUE(b->getComponent<Listener>()->heard.empty());
    world->destroyImmediate(b);
    steps(1);
    EXPECT_EQ(physics->solver().bodyCount(), 0u);
    EXPECT_EQ(physics->solver().colliderCount(), 0u);
}

// A position set by hand replaces the body's own, but the velocity carries on: one step later the
// ball is at 54.8.
TEST_F(PhysicsComponents, BallMovedByHandFollowsAndStoppedBallIsNotOverwritten) {
    Node* b = ball(root(), {0, 0}, 1);
    auto* rb = b->getComponent<Rigidbody2D>();
    rb->setVelocity({kSpeed, 0});
    steps(1);
    b->setPosition({50, 50, 0});  // a teleport by the game
    steps(1);
    EXPECT_NEAR(b->position().x, 50 + kSpeed * kStep, 1e-3f);
    EXPECT_NEAR(b->position().y, 50, 1e-3f);
    // A collected ball: not simulated, slid along the floor by a tween.
    rb->setSimulated(false);
    rb->setVelocity({});
    b->setPosition({-30, 2, 0});
    // With simulation off, the steps must not write an older position back over the node; the body
    // takes the node's place instead.
    steps(2);
    EXPECT_EQ(b->position().xy(), (Vec2{-30, 2}));
    EXPECT_EQ(rb->position(), (Vec2{-30, 2}));
}

// The copy starts right on top of the original, yet each flies straight on its own, so the two
// share no body and do not push each other apart.
TEST_F(PhysicsComponents, CopiedBallFliesOnItsOwn) {
    Node* b = ball(root(), {0, 0}, 1);
    b->getComponent<Rigidbody2D>()->setVelocity({0, kSpeed});
    Node* copy = world->instantiate(*b, root());
    ASSERT_NE(copy, nullptr);
    auto* copyBody = copy->getComponent<Rigidbody2D>();
    ASSERT_FALSE(copyBody->id().isNull());
    EXPECT_NE(copyBody->id(), b->getComponent<Rigidbody2D>()->id());
    copyBody->setVelocity({kSpeed, 0});
    steps(1);
    EXPECT_NEAR(b->position().y, kSpeed * kStep, 1e-3f);
    EXPECT_NEAR(copy->position().x, kSpeed * kStep, 1e-3f);
    EXPECT_NEAR(copy->position().y, 0, 1e-3f);
}

// Ignoring a pair works in both orders, as the swapped query shows. The ball flies through to
// 14.4, above the wall's top at 11. Once the wall is on layer 0 the pair is no longer ignored, and
// the way back gives a contact.
TEST_F(PhysicsComponents, NodeLayersFeedTheMatrix) {
    Node* b = ball(root(), {0, 0}, 1);
    b->layer = 2;
    Node* wall = box(root(), {0, 10}, {10, 2});
    wall->layer = 8;
    physics->ignoreLayerCollision(2, 8);
    EXPECT_TRUE(physics->getIgnoreLayerCollision(8, 2));
    b->getComponent<Rigidbody2D>()->setVelocity({0, kSpeed});
    steps(3);
    EXPECT_TRUE(b->getComponent<Listener>()->heard.empty());
    wall->layer = 0;  // picked up at the next step
    b->getComponent<Rigidbody2D>()->setVelocity({0, -kSpeed});
    steps(3);
    EXPECT_EQ(b->getComponent<Listener>()->heard.size(), 1u);
}

// Checks the sign of the spin and that the node's rotation agrees with the solver's, not an exact
// angle.
TEST_F(PhysicsComponents, TorqueSpinsTheBallsNode) {
    Node* b = ball(root(), {0, 0}, 1);
    auto* rb = b->getComponent<Rigidbody2D>();
    rb->addTorque(10);
    steps(2);
    EXPECT_GT(rb->angularVelocity(), 0);
    EXPECT_NEAR(b->rotation(), physics->solver().rotation(rb->id()), 1e-5f);
    EXPECT_GT(b->rotation(), 0);
}

TEST_F(PhysicsComponents, KinematicBodyReportsItsNodesMotion) {
    Node* b = ball(root(), {0, 0}, 1);
    Node* paddle = box(root(), {0, 10}, {10, 2});
    paddle->addComponent<Rigidbody2D>(BodyType::Kinematic);
    b->getComponent<Rigidbody2D>()->setVelocity({0, kSpeed});
    steps(1);
    paddle->setLocalPosition({0, 9.5f});  // 25 units per second downwards
    steps(1);
    const auto& heard = b->getComponent<Listener>()->heard;
    ASSERT_EQ(heard.size(), 1u);
    // Relative velocity is the listener's own less the other's: 240 - (-25) = 265 for the ball,
    // and the same with its sign turned for the paddle.
    EXPECT_NEAR(heard[0].relativeVelocity.y, kSpeed + 25, 1e-2f);
    const auto& paddleHeard = paddle->getComponent<Listener>()->heard;
    ASSERT_EQ(paddleHeard.size(), 1u);
    EXPECT_NEAR(paddleHeard[0].relativeVelocity.y, -(kSpeed + 25), 1e-2f);
}

TEST_F(PhysicsComponents, RefusedShapeIsReportedAndHarmless) {
    // A dynamic body flies with one circle only.
    Node* n = root()->createChild("odd");
    n->addComponent<Rigidbody2D>();
    auto* boxCollider = n->addComponent<BoxCollider2D>(Vec2{2, 2});
    // The component stays on the node but gets no collider in the solver, which its null id shows.
    // Stepping with it in that state must do no harm.
    EXPECT_TRUE(boxCollider->id().isNull());
    steps(2);
    // Changing the body's type offers the shape again, so the same component gets its id without
    // being added anew.
    n->getComponent<Rigidbody2D>()->setBodyType(BodyType::Kinematic);
    EXPECT_FALSE(boxCollider->id().isNull());
}

}  // namespace
}  // namespace nv
