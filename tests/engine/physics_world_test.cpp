// The world's bookkeeping around the flight: layers, forces, placed colliders
// that move, push-out of overlaps, and bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/block_pool.hpp"
#include "engine/physics_test_field.hpp"

namespace nv {
namespace {

// A ball at this speed moves 4.8 units in a step, so one step is enough to reach a wall placed
// about 3 units away.
constexpr float kStep = 0.02f;
constexpr float kSpeed = 240.0f;

struct LayerCase {
    const char* name;
    int ballLayer;
    int wallLayer;
    // Pairs handed to ignoreLayerCollision before the step, in the order written, so a case can
    // also try swapped or out-of-range layers.
    std::vector<std::pair<int, int>> ignored;
    // Sets all the expectations at once: what the matrix answers, whether there is a contact and
    // whether the ball turns back.
    bool bounces;
};
void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.name; }

class Layers : public ::testing::TestWithParam<LayerCase> {};

// The wall's near face is at x = 2.5, so a ball of radius 1 meets it with its centre at 1.5, well
// within the first step. The matrix is asked in both orders because ignoring a pair must hold
// whichever layer is named first.
TEST_P(Layers, MatrixDecidesWhoMeets) {
    const LayerCase& c = GetParam();
    PhysicsWorld world;
    test::makeBox(world, {3, 0}, {1, 10}, 0, false, c.wallLayer);
    const BodyId ball = test::makeBall(world, {0, 0}, {kSpeed, 0}, 1, c.ballLayer);
    for (const auto& [a, b] : c.ignored) world.ignoreLayerCollision(a, b);
    EXPECT_EQ(world.layersCollide(c.ballLayer, c.wallLayer), c.bounces);
    EXPECT_EQ(world.layersCollide(c.wallLayer, c.ballLayer), c.bounces);
    world.step(kStep);
    EXPECT_EQ(world.contacts().size(), c.bounces ? 1u : 0u);
    EXPECT_EQ(world.velocity(ball).x < 0, c.bounces);
}

// Layers run from 0 to 31. In the last case -1 and 32 are outside that range, and the calls must
// leave layer 0 meeting itself, not touch some other entry.
INSTANTIATE_TEST_SUITE_P(Physics, Layers,
                         ::testing::Values(LayerCase{"AllMeetByDefault", 2, 8, {}, true},
                                           LayerCase{"Ignored", 2, 8, {{2, 8}}, false},
                                           LayerCase{"IgnoredEitherWayRound", 2, 8, {{8, 2}}, false},
                                           LayerCase{"OtherPairIgnored", 2, 8, {{2, 9}, {7, 8}}, true},
                                           LayerCase{"SameLayerIgnored", 31, 31, {{31, 31}}, false},
                                           LayerCase{"BadLayersChangeNothing", 0, 0, {{-1, 0}, {0, 32}}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Ignores the pair, takes that back with false, and then asks with the layers swapped, so both
// directions must have been restored.
TEST(PhysicsLayers, IgnoredPairCanMeetAgain) {
    PhysicsWorld world;
    world.ignoreLayerCollision(2, 8);
    world.ignoreLayerCollision(2, 8, false);
    EXPECT_TRUE(world.layersCollide(8, 2));
}

struct ForceCase {
    const char* name;
    float mass;
    std::vector<Vec2> forces;  // all added before the first step
    // The length of the summed forces times the step, divided by the mass: 12000 * 0.02 / 1 = 240,
    // or 120 at mass 2.
    float speed;
};
void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.name; }

class Forces : public ::testing::TestWithParam<ForceCase> {};

// Makes each body with a collider of its own, because the reserve has to cover the storage of
// both. No step is run, so this holds for creating and destroying, not for what a step may need.
TEST(PhysicsReserve, BodiesUpToTheReserveAskNothingMoreOfThePool) {
    if (!BlockPool::pooling()) GTEST_SKIP() << "plain build: every block is its own new and delete";
    constexpr size_t kBalls = 3000;  // beyond the room every world starts with
    PhysicsWorld world;
    world.reserve(kBalls);
    // Read after reserve, so the chunks that it took itself are not counted; from here on the
    // number must stay as it is.
    const size_t chunks = BlockPool::stats().chunks;
    std::vector<BodyId> balls;
    for (size_t i = 0; i < kBalls; ++i) {
        BodyDef bd;
        bd.position = {static_cast<float>(i % 50), static_cast<float>(i / 50)};
        const BodyId b = world.createBody(bd);
        ColliderDef cd;
        cd.body = b;
        cd.radius = 0.1f;
        ASSERT_TRUE(world.isValid(world.createCollider(cd)));
        balls.push_back(b);
    }
    EXPECT_EQ(BlockPool::stats().chunks, chunks);
    EXPECT_EQ(world.bodyCount(), kBalls);
    for (const BodyId b : balls) world.destroyBody(b);
    EXPECT_EQ(world.bodyCount(), 0u);
}

// The position after one step already shows the new speed, 240 * 0.02 = 4.8, so velocity is
// updated before the ball is moved. The second step then finds the same speed, which means that
// the force was used up and not applied again. Only lengths are compared, not directions.
TEST_P(Forces, PushActsForOneStep) {
    const ForceCase& c = GetParam();
    PhysicsWorld world;
    BodyDef bd;
    bd.mass = c.mass;
    const BodyId ball = world.createBody(bd);
    for (const Vec2 f : c.forces) world.addForce(ball, f);
    world.step(kStep);
    EXPECT_NEAR(world.velocity(ball).length(), c.speed, 1e-3f);
    EXPECT_NEAR(world.position(ball).length(), c.speed * kStep, 1e-4f);
    world.step(kStep);
    EXPECT_NEAR(world.velocity(ball).length(), c.speed, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Physics, Forces,
                         ::testing::Values(ForceCase{"LaunchPush", 1, {{0, 12000}}, 240},
                                           ForceCase{"HeavierBallGoesSlower", 2, {{0, 12000}}, 120},
                                           ForceCase{"PushesAddUp", 1, {{6000, 0}, {6000, 0}}, 240},
                                           ForceCase{"PushesCancel", 1, {{0, 12000}, {0, -12000}}, 0},
                                           ForceCase{"TiltedPush", 1, {{7200, 9600}}, 240}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsForces, ForceAfterStoppingThrowsTheBallAgain) {
    // A launcher tile's throw: stop, then one push, in the same step.
    PhysicsWorld world;
    const BodyId ball = test::makeBall(world, {}, {100, 100}, 2);
    // Without this the old velocity would be added to the push and give 244 and 292. With it the
    // push alone counts: 7200 * 0.02 = 144 and 9600 * 0.02 = 192.
    world.setVelocity(ball, {});
    world.addForce(ball, Vec2{0.6f, 0.8f} * 12000);
    world.step(kStep);
    EXPECT_NEAR(world.velocity(ball).x, 144, 1e-3f);
    EXPECT_NEAR(world.velocity(ball).y, 192, 1e-3f);
}

TEST(PhysicsForces, TorqueSpinsForOneStepThenSlowsDown) {
    PhysicsWorld world;
    const BodyId ball = test::makeBall(world, {}, {}, 2);
    world.addTorque(ball, 10);
    world.step(kStep);
    // A disc of mass 1 and radius 2 has inertia 2: 10 * 0.02 / 2 rad/s, damped by 1 / (1 + 0.02 * 0.05).
    const float spin = 0.1f * kRad2Deg / (1 + kStep * 0.05f);
    EXPECT_NEAR(world.angularVelocity(ball), spin, 1e-4f);
    // The ball turns by the spin left after damping, about 5.724 degrees per second, so roughly
    // 0.114 degrees in this step.
    EXPECT_NEAR(world.rotation(ball), spin * kStep, 1e-5f);
    world.step(kStep);
    EXPECT_LT(world.angularVelocity(ball), spin);
    // One more step divides the spin by 1.001, which lies between these bounds. A torque that was
    // kept for a second step would almost double it instead.
    EXPECT_GT(world.angularVelocity(ball), spin * 0.99f);
}

// Pushes given while the ball is out of the simulation are dropped, not saved up: the step after
// it returns would otherwise throw it at 240. The zeros are compared exactly, as nothing at all
// should have been added.
TEST(PhysicsForces, UnsimulatedBallIgnoresPushes) {
    PhysicsWorld world;
    const BodyId ball = test::makeBall(world, {}, {}, 2);
    world.setSimulated(ball, false);
    world.addForce(ball, {0, 12000});
    world.addTorque(ball, 10);
    world.step(kStep);
    world.setSimulated(ball, true);
    world.step(kStep);
    EXPECT_EQ(world.velocity(ball), (Vec2{}));
    EXPECT_EQ(world.angularVelocity(ball), 0);
    EXPECT_EQ(world.position(ball), (Vec2{}));
}

TEST(PhysicsWorld, GravityIsOffUntilSet) {
    PhysicsWorld world;
    const BodyId ball = test::makeBall(world, {}, {}, 1);
    world.step(kStep);
    EXPECT_EQ(world.velocity(ball), (Vec2{}));
    // Gravity is an acceleration, so one step adds -10 * 0.02 = -0.2 to the velocity.
    world.setGravity({0, -10});
    world.step(kStep);
    EXPECT_NEAR(world.velocity(ball).y, -0.2f, 1e-6f);
}

// In the second step the ball is already flying away from the wall. The list is then empty, so a
// bounce, unlike a trigger, is not followed by an exit event.
TEST(PhysicsWorld, ContactsAreClearedByTheNextStep) {
    PhysicsWorld world;
    test::makeBox(world, {3, 0}, {1, 10});
    test::makeBall(world, {0, 0}, {kSpeed, 0}, 1);
    world.step(kStep);
    EXPECT_EQ(world.contacts().size(), 1u);
    world.step(kStep);
    EXPECT_TRUE(world.contacts().empty());
}

// Swaps an obstacle out of the ball's path and another one into it before the first step, so a
// collider still filed under its old place would be either hit wrongly or missed.
TEST(PhysicsKinematic, MovedColliderIsMetWhereItIsNow) {
    PhysicsWorld world;
    BodyDef kb;
    kb.type = BodyType::Kinematic;
    kb.velocity = {0, -50};
    const BodyId brickBody = world.createBody(kb);
    ColliderDef cd;
    cd.shape = ShapeType::Box;
    cd.body = brickBody;
    cd.size = {2, 10};
    cd.transform.position = {300, 0};  // far away, other grid cells
    const ColliderId brick = world.createCollider(cd);
    const ColliderId stale = test::makeBox(world, {5, 0}, {2, 10});

    const BodyId ball = test::makeBall(world, {0, 0}, {kSpeed, 0}, 1);
    world.setColliderTransform(stale, {-300, 0}, 0);
    world.setColliderTransform(brick, {9, 0}, 0);
    // The centre goes from 0 to 4.8. The stale box had its face at x = 4 and would have stopped
    // the ball at 3.
    world.step(kStep);  // passes where the stale box was
    EXPECT_TRUE(world.contacts().empty());
    world.step(kStep);  // meets the brick where it is now
    ASSERT_EQ(world.contacts().size(), 1u);
    const ContactEvent& e = world.contacts()[0];
    EXPECT_EQ(e.colliderB, brick);
    EXPECT_EQ(e.bodyB, brickBody);
    // The brick is 2 wide around x = 9, so its face is at 8 and the ball meets it with its centre
    // at 7, partway through the second step.
    EXPECT_NEAR(e.point.x, 8, 1e-3f);
    // The ball's velocity less the brick's, taken before the bounce: (240, 0) - (0, -50) = (240,
    // 50). The kinematic body's velocity counts although the brick is placed by hand.
    EXPECT_NEAR(e.relativeVelocity.x, kSpeed, 1e-3f);
    EXPECT_NEAR(e.relativeVelocity.y, 50, 1e-3f);
    EXPECT_LT(world.velocity(ball).x, 0);
}

TEST(PhysicsKinematic, TurnedAndScaledPlacementIsUsed) {
    PhysicsWorld world;
    const ColliderId box = test::makeBox(world, {0, 0}, {1, 1});
    // Scaled 20x like the field's root, then turned a quarter: 2 wide along x, 20 tall.
    world.setColliderTransform(box, {10, 0}, 90, {20, 2});
    // The box reaches from y = -10 to 10 and its face is at x = 9, so the circle stops one radius
    // short, at 8. Turning before scaling would leave the box 2 tall, and this cast at y = 9 would
    // pass over it.
    const auto hit = world.circleCast({0, 9}, 1, {1, 0}, 50);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->centroid.x, 8, 1e-3f);
    // The circle's lowest point is at 10.01, just above the top of the box.
    EXPECT_FALSE(world.circleCast({0, 11.01f}, 1, {1, 0}, 50));
}

// Each start overlaps the solid, so the step has to free the ball before or while it flies. The
// normal points from the solid towards the ball's way out.
struct PushCase {
    const char* name;
    bool circle;  // a circle of radius 2 at the origin, else a 10 x 10 box
    Vec2 start;
    Vec2 velocity;
    Vec2 normal;  // the shortest way out
};
void PrintTo(const PushCase& c, std::ostream* os) { *os << c.name; }

class PushOut : public ::testing::TestWithParam<PushCase> {};

TEST_P(PushOut, OverlappingBallLeavesTheShortestWay) {
    const PushCase& c = GetParam();
    PhysicsWorld world;
    ColliderId solid;
    if (c.circle) {
        // With no body set the collider is a fixed one, at the origin by default.
        ColliderDef cd;
        cd.radius = 2;
        solid = world.createCollider(cd);
    } else {
        solid = test::makeBox(world, {0, 0}, {10, 10});
    }
    const BodyId ball = test::makeBall(world, c.start, c.velocity, 1);
    world.step(kStep);
    // At least one, because the ball may go on to touch something after it is freed; the push-out
    // is expected first in the list.
    ASSERT_GE(world.contacts().size(), 1u);
    const ContactEvent& e = world.contacts()[0];
    EXPECT_EQ(e.colliderB, solid);
    EXPECT_NEAR(e.normal.x, c.normal.x, 1e-4f);
    EXPECT_NEAR(e.normal.y, c.normal.y, 1e-4f);
    // An empty result means that the ball, at its place after the step, no longer overlaps the
    // solid.
    EXPECT_FALSE(separateCircle(world.colliderShape(solid), world.position(ball), 1, 0));
    // Being pushed out changes the place and maybe the direction but never adds speed here: a
    // resting ball stays at rest.
    EXPECT_NEAR(world.velocity(ball).length(), c.velocity.length(), 1e-3f);
    // A ball that slides along the edge has a product of zero, so a small negative value is let
    // through as rounding.
    EXPECT_GE(world.velocity(ball).dot(c.normal), -1e-3f) << "still heading in";
}

// In CentreInsideNearTop the centre is 1 unit from the top and 4 from the right side, so up is the
// shortest way. In SlidingAlongKeepsGoing the velocity is at right angles to the normal and must
// survive, while HeadingInIsTurnedBack has its velocity against the normal and must be reversed.
INSTANTIATE_TEST_SUITE_P(Physics, PushOut,
                         ::testing::Values(PushCase{"EdgeOverlap", false, {5.5f, 0}, {}, {1, 0}},
                                           PushCase{"CentreInsideNearTop", false, {1, 4}, {}, {0, 1}},
                                           PushCase{"HeadingInIsTurnedBack", false, {5.5f, 1}, {-kSpeed, 0}, {1, 0}},
                                           PushCase{"SlidingAlongKeepsGoing", false, {-2, -5.4f}, {kSpeed, 0}, {0, -1}},
                                           PushCase{"Circle", true, {1.5f, 1.5f}, {}, Vec2{1, 1}.normalized()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsKinematic, ColliderMovedOntoABallPushesItOut) {
    PhysicsWorld world;
    const ColliderId brick = test::makeBox(world, {0, 20}, {10, 10});
    const BodyId ball = test::makeBall(world, {0, 0}, {0, kSpeed}, 1);
    // The brick now covers y from 0 to 10, with the ball's centre on its lower edge and heading up
    // into it. The ball has to leave downwards and be turned back at full speed.
    world.setColliderTransform(brick, {0, 5}, 0);
    world.step(kStep);
    EXPECT_FALSE(separateCircle(world.colliderShape(brick), world.position(ball), 1, 0));
    EXPECT_NEAR(world.velocity(ball).y, -kSpeed, 1e-3f);
}

TEST(PhysicsWorld, StaleIdsAndBadValuesAreHarmless) {
    PhysicsWorld world;
    const BodyId ball = test::makeBall(world, {1, 2}, {3, 4}, 1);
    // A value that is not finite is refused as a whole: x and y both keep what they had, not just
    // the bad one.
    world.setVelocity(ball, {NAN, 0});
    world.setPosition(ball, {INFINITY, 0});
    world.addForce(ball, {NAN, NAN});
    EXPECT_EQ(world.velocity(ball), (Vec2{3, 4}));
    EXPECT_EQ(world.position(ball), (Vec2{1, 2}));
    world.setMass(ball, -1);
    EXPECT_EQ(world.mass(ball), 1);

    // The ball has a velocity of (3, 4), so any of these steps that was let through would move it
    // or spoil its position.
    world.step(0);
    world.step(NAN);
    world.step(-1);
    EXPECT_EQ(world.position(ball), (Vec2{1, 2}));

    world.destroyBody(ball);
    EXPECT_FALSE(world.isValid(ball));
    const BodyId reused = test::makeBall(world, {}, {}, 1);
    // The new ball takes over the freed slot, so the index alone can't tell the two apart; the old
    // id must still be seen as stale.
    EXPECT_EQ(reused.index, ball.index);
    EXPECT_FALSE(world.isValid(ball));
    // Both calls use the old id and must not reach the ball that now lives in its slot.
    world.setVelocity(ball, {9, 9});
    world.destroyBody(ball);
    EXPECT_TRUE(world.isValid(reused));
    EXPECT_EQ(world.velocity(reused), (Vec2{}));
    EXPECT_EQ(world.bodyCount(), 1u);
    // The first ball's collider was destroyed along with its body, so only the second one's is
    // left.
    EXPECT_EQ(world.colliderCount(), 1u);
}

// A refused collider is reported by a null id, so callers have to check the result before they use
// it.
TEST(PhysicsWorld, RefusedCollidersGetNullIds) {
    PhysicsWorld world;
    const BodyId ball = test::makeBall(world, {}, {}, 1);
    ColliderDef second;
    second.body = ball;
    EXPECT_TRUE(world.createCollider(second).isNull()) << "a ball flies with one circle";
    ColliderDef box;
    box.shape = ShapeType::Box;
    // A body made from default values is dynamic, which is what makes the box unacceptable; on a
    // kinematic body a box is allowed.
    box.body = world.createBody({});
    EXPECT_TRUE(world.createCollider(box).isNull()) << "dynamic boxes are not simulated";
    ColliderDef badLayer;
    badLayer.layer = 32;
    EXPECT_TRUE(world.createCollider(badLayer).isNull());
    ColliderDef gone;
    // The id is still valid when it is stored here and goes stale before the call, so the body has
    // to be checked when the collider is created.
    gone.body = ball;
    world.destroyBody(ball);
    EXPECT_TRUE(world.createCollider(gone).isNull());
}

// Unlike a dynamic ball, a kinematic body can hold several colliders, and all of them have to go
// with it. The cast along their line shows that they have left the grid too, not only that their
// ids have expired.
TEST(PhysicsWorld, DestroyingABodyTakesItsColliders) {
    PhysicsWorld world;
    BodyDef kb;
    kb.type = BodyType::Kinematic;
    const BodyId body = world.createBody(kb);
    ColliderDef cd;
    cd.shape = ShapeType::Box;
    cd.body = body;
    cd.transform.position = {0, 10};
    const ColliderId a = world.createCollider(cd);
    cd.transform.position = {0, 20};
    const ColliderId b = world.createCollider(cd);
    world.destroyBody(body);
    EXPECT_FALSE(world.isValid(a));
    EXPECT_FALSE(world.isValid(b));
    EXPECT_FALSE(world.circleCast({0, 0}, 1, {0, 1}, 100));
}

// Casts look for obstacles, and a dynamic ball is not one. Changing its type therefore has to add
// its collider to the grid or take it out, which the three casts check from the outside.
TEST(PhysicsWorld, BodyTypeChangesMoveCollidersInAndOutOfTheGrid) {
    PhysicsWorld world;
    const BodyId ball = test::makeBall(world, {0, 10}, {}, 1);
    EXPECT_FALSE(world.circleCast({0, 0}, 1, {0, 1}, 100)) << "a flying ball is not an obstacle";
    ASSERT_TRUE(world.setBodyType(ball, BodyType::Kinematic));
    ColliderId circle;
    const auto hit = world.circleCast({0, 0}, 1, {0, 1}, 100);
    ASSERT_TRUE(hit);
    // makeBall gives back only the body's id, so the collider's id is taken from the hit.
    circle = hit->collider;
    EXPECT_EQ(world.colliderBody(circle), ball);
    ASSERT_TRUE(world.setBodyType(ball, BodyType::Dynamic));
    EXPECT_FALSE(world.circleCast({0, 0}, 1, {0, 1}, 100));

    BodyDef kb;
    kb.type = BodyType::Kinematic;
    const BodyId brick = world.createBody(kb);
    ColliderDef cd;
    cd.shape = ShapeType::Box;
    cd.body = brick;
    world.createCollider(cd);
    // The body holds a box, which a dynamic body can't have, so the change is refused and the type
    // stays as it was.
    EXPECT_FALSE(world.setBodyType(brick, BodyType::Dynamic));
    EXPECT_EQ(world.bodyType(brick), BodyType::Kinematic);
}

}  // namespace
}  // namespace nv
