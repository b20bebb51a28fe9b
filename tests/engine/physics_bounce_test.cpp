// One bounce off a lone box, at any rotation: the mirror angle off a face, a
// reflection about the corner's normal off a corner, no speed lost.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "engine/physics_test_field.hpp"

namespace nv {
namespace {

// One step covers 240 * 0.02 = 4.8 units. The longest approach among the cases below is about 3.5,
// so each ball hits and rebounds within a single step; a new case has to stay within that reach.
constexpr float kStep = 0.02f;
constexpr float kSpeed = 240.0f;
constexpr float kRadius = 1.0f;
constexpr Vec2 kHalf{4.0f, 2.5f};
constexpr Vec2 kBoxCenter{10.0f, -5.0f};

// In the box's own frame: where the ball starts, where it goes, and what it must touch.
struct BounceCase {
    const char* name;
    Vec2 start;
    Vec2 direction;
    // It points from the box toward the ball.
    Vec2 normal;   // expected contact normal
    Vec2 surface;  // expected contact point on the box
};
// GoogleTest finds this overload by name and prints the case's name in failures instead of its raw
// bytes.
void PrintTo(const BounceCase& c, std::ostream* os) { *os << c.name; }

const float kS30 = std::sin(30 * kDeg2Rad), kC30 = std::cos(30 * kDeg2Rad);
const float kS40 = std::sin(40 * kDeg2Rad), kC40 = std::cos(40 * kDeg2Rad);
const float kS60 = std::sin(60 * kDeg2Rad), kC60 = std::cos(60 * kDeg2Rad);
const float kS10 = std::sin(10 * kDeg2Rad), kC10 = std::cos(10 * kDeg2Rad);
const float kS20 = std::sin(20 * kDeg2Rad), kC20 = std::cos(20 * kDeg2Rad);

// A corner row aims the centre so that it comes within one radius of the corner at the wanted
// angle: a level path sin 30 above it first touches at offset (cos 30, sin 30), which is the
// normal. RightFace starts 1 unit clear and rises by tan 20, about 0.364, on the way, so it
// touches at y = 0.864.
const BounceCase kCases[] = {
    // Top face at 30 degrees: from 1.5 above contact height, 2.598 further along.
    {"TopFaceAt30", {-2, kHalf.y + kRadius + 1.5f}, {kC30, -kS30}, {0, 1}, {-2 + 1.5f * kC30 / kS30, kHalf.y}},
    {"TopFaceStraightDown", {1, kHalf.y + kRadius + 2}, {0, -1}, {0, 1}, {1, kHalf.y}},
    {"TopFaceGrazing", {-2.5f, kHalf.y + kRadius + 0.5f}, {kC10, -kS10}, {0, 1}, {-2.5f + 0.5f * kC10 / kS10, kHalf.y}},
    {"RightFace", {kHalf.x + kRadius + 1, 0.5f}, {-kC20, kS20}, {1, 0}, {kHalf.x, 0.5f + kS20 / kC20}},
    {"CornerAt30", {kHalf.x + 4, kHalf.y + kRadius* kS30}, {-1, 0}, {kC30, kS30}, {kHalf.x, kHalf.y}},
    {"CornerAt60", {kHalf.x + 4, kHalf.y + kRadius* kS60}, {-1, 0}, {kC60, kS60}, {kHalf.x, kHalf.y}},
    {"CornerHeadOn", {kHalf.x + 2.5f, kHalf.y + 2.5f}, Vec2{-1, -1}.normalized(), Vec2{1, 1}.normalized(), kHalf},
    {"LowerLeftCorner", {-kHalf.x - kRadius * kS40, -kHalf.y - 4}, {0, 1}, {-kS40, -kC40}, {-kHalf.x, -kHalf.y}},
};

class Bounce : public ::testing::TestWithParam<std::tuple<BounceCase, float>> {};

TEST_P(Bounce, ReflectsAboutTheContactNormal) {
    const auto& [c, rotation] = GetParam();
    // Points are turned about the box's centre and then shifted; directions and normals are only
    // turned. Every expectation is thus written once in the box's frame and holds at each
    // rotation.
    const auto toWorld = [&](Vec2 local) { return kBoxCenter + local.rotated(rotation); };
    PhysicsWorld world;
    const ColliderId box = test::makeBox(world, kBoxCenter, kHalf * 2, rotation);
    const Vec2 v = c.direction.rotated(rotation) * kSpeed;
    const BodyId ball = test::makeBall(world, toWorld(c.start), v, kRadius);

    world.step(kStep);

    // This must be an ASSERT, since reading the first contact of an empty list would be out of
    // bounds.
    ASSERT_EQ(world.contacts().size(), 1u);
    const ContactEvent& e = world.contacts()[0];
    EXPECT_EQ(e.kind, ContactKind::CollisionEnter);
    EXPECT_EQ(e.bodyA, ball);
    EXPECT_EQ(e.colliderB, box);
    // The box was created as a collider without a body, so there is only a collider to name on
    // that side.
    EXPECT_TRUE(e.bodyB.isNull());
    const Vec2 n = c.normal.rotated(rotation);
    EXPECT_NEAR(e.normal.x, n.x, 1e-4f);
    EXPECT_NEAR(e.normal.y, n.y, 1e-4f);
    const Vec2 surface = toWorld(c.surface);
    EXPECT_NEAR(e.point.x, surface.x, 1e-3f);
    EXPECT_NEAR(e.point.y, surface.y, 1e-3f);
    // The event keeps the approach velocity, from before the bounce, although it is read after the
    // step.
    EXPECT_NEAR(e.relativeVelocity.x, v.x, 1e-3f);
    EXPECT_NEAR(e.relativeVelocity.y, v.y, 1e-3f);

    // Mirror formula: the part along the normal changes sign and the rest stays. Straight down, v
    // = (0, -240) and n = (0, 1) have a dot product of -240, which gives (0, 240).
    const Vec2 expected = v - n * (2 * v.dot(n));
    const Vec2 after = world.velocity(ball);
    EXPECT_NEAR(after.x, expected.x, 1e-2f);
    EXPECT_NEAR(after.y, expected.y, 1e-2f);
    EXPECT_NEAR(after.length(), kSpeed, 1e-4f);
    // The rest of the step is spent along the new direction, from the contact.
    const Vec2 centroid = surface + n * kRadius;
    const float travelled = (centroid - toWorld(c.start)).length();
    // The time used to reach the contact is taken off the step. In TopFaceStraightDown the ball
    // needs 2 units, or 1/120 s, and spends the remaining 2.8 of its 4.8 units going back up.
    const Vec2 end = centroid + expected * (kStep - travelled / kSpeed);
    EXPECT_NEAR(world.position(ball).x, end.x, 3e-3f);
    EXPECT_NEAR(world.position(ball).y, end.y, 3e-3f);
}

INSTANTIATE_TEST_SUITE_P(Physics, Bounce,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(0.0f, 30.0f, 90.0f, 137.5f, -60.0f)),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // angle is written in tenths with the sign as a word: 137.5 becomes
                             // Rot1375Tenths and -60 becomes RotMinus600Tenths.
                             const int tenths = static_cast<int>(std::lround(std::get<1>(info.param) * 10));
                             return std::string(std::get<0>(info.param).name) + "_Rot" + (tenths < 0 ? "Minus" : "") +
                                    std::to_string(std::abs(tenths)) + "Tenths";
                         });

TEST(PhysicsBounce, BallAgainstACircleReflectsAboutTheCentreLine) {
    PhysicsWorld world;
    ColliderDef post;
    post.radius = 2;
    post.transform.position = {0, 0};
    world.createCollider(post);
    // Offset by half the summed radii: the normal is 30 degrees off the path.
    const BodyId ball = test::makeBall(world, {-6, 1.5f}, {kSpeed, 0}, 1);
    world.step(kStep);
    ASSERT_EQ(world.contacts().size(), 1u);
    // The radii sum to 3 and the ball passes 1.5 above the centre, so at contact sin = 0.5 and its
    // centre is at (-2.598, 1.5). Divided by 3, that gives the normal.
    const Vec2 n = world.contacts()[0].normal;
    EXPECT_NEAR(n.x, -kC30, 1e-4f);
    EXPECT_NEAR(n.y, kS30, 1e-4f);
    const Vec2 v{kSpeed, 0};
    // With these numbers the ball leaves at about (-120, 207.8): turned back and upward, still at
    // speed 240.
    const Vec2 expected = v - n * (2 * v.dot(n));
    EXPECT_NEAR(world.velocity(ball).x, expected.x, 1e-2f);
    EXPECT_NEAR(world.velocity(ball).y, expected.y, 1e-2f);
}

TEST(PhysicsBounce, BallRestingAgainstAWallSlidesAwayFreely) {
    // Touching the wall and moving along or away from it is no contact.
    PhysicsWorld world;
    // The top of the box is at y = 0, so a ball of radius 1 at y = 1 touches it exactly, with
    // neither gap nor overlap.
    test::makeBox(world, {0, -5}, {100, 10});
    const BodyId along = test::makeBall(world, {0, 1}, {kSpeed, 0}, 1);
    const BodyId away = test::makeBall(world, {10, 1}, {0, kSpeed}, 1);
    const BodyId still = test::makeBall(world, {-10, 1}, {0, 0}, 1);
    for (int i = 0; i < 5; ++i) {
        world.step(kStep);
        EXPECT_TRUE(world.contacts().empty()) << "step " << i;
    }
    EXPECT_NEAR(world.position(along).x, 5 * kStep * kSpeed, 1e-3f);
    EXPECT_NEAR(world.position(away).y, 1 + 5 * kStep * kSpeed, 1e-3f);
    // Compared exactly: a resting ball must not be nudged at all, not even by a tiny push out of
    // the surface.
    EXPECT_EQ(world.position(still), (Vec2{-10, 1}));
}

struct MaterialCase {
    const char* name;
    float bounciness;
    float friction;
    Vec2 expectedVelocity;  // after hitting a floor at 45 degrees with (100, -100)
};
void PrintTo(const MaterialCase& c, std::ostream* os) { *os << c.name; }

class Material : public ::testing::TestWithParam<MaterialCase> {};

TEST_P(Material, BouncinessAndFrictionShapeTheRebound) {
    const MaterialCase& c = GetParam();
    PhysicsWorld world;
    const ColliderId floor = test::makeBox(world, {0, -5}, {100, 10});
    // Only the floor gets the row's values; the ball keeps the ones makeBall() gave it, so the
    // result shows how the two sides mix.
    world.setMaterial(floor, c.bounciness, c.friction);
    // The ball's lowest point is 1 above the floor and falls at 100, so it hits after 0.01 s,
    // halfway through the step.
    const BodyId ball = test::makeBall(world, {0, 2}, {100, -100}, 1);
    world.step(kStep);
    ASSERT_EQ(world.contacts().size(), 1u);
    EXPECT_NEAR(world.velocity(ball).x, c.expectedVelocity.x, 1e-3f);
    EXPECT_NEAR(world.velocity(ball).y, c.expectedVelocity.y, 1e-3f);
}

// Friction on the ball is 0 by default, so the mix (the geometric mean) stays 0.
INSTANTIATE_TEST_SUITE_P(Physics, Material,
                         ::testing::Values(MaterialCase{"Elastic", 1, 0, {100, 100}},
                                           MaterialCase{"ElasticBallOnASoftFloor", 0.5f, 0, {100, 100}},
                                           MaterialCase{"FrictionNeedsBothSides", 1, 0.5f, {100, 100}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsBounce, DeadBallsAndRoughWallsTakeSpeed) {
    PhysicsWorld world;
    const ColliderId floor = test::makeBox(world, {0, -5}, {100, 10});
    world.setMaterial(floor, 0.5f, 0.5f);
    // The ball is put together by hand here because its collider needs its own bounciness and
    // friction.
    BodyDef bd;
    bd.position = {0, 2};
    bd.velocity = {100, -100};
    const BodyId ball = world.createBody(bd);
    ColliderDef cd;
    cd.body = ball;
    cd.radius = 1;
    cd.bounciness = 0;
    cd.friction = 0.5f;
    world.createCollider(cd);
    // Turning a normal speed of -100 into +50 is a change of 150. Friction takes 0.5 of that, 75,
    // from the 100 along the floor, which leaves 25.
    world.step(kStep);
    // Bounciness mixes by the larger (0.5), friction by the geometric mean (0.5):
    // normal 100 -> 50, tangent loses 0.5 * 1.5 * 100.
    EXPECT_NEAR(world.velocity(ball).x, 25, 1e-3f);
    EXPECT_NEAR(world.velocity(ball).y, 50, 1e-3f);
}

}  // namespace
}  // namespace nv
