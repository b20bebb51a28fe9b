// The circle cast: what it hits, what it ignores, and that a ball launched the
// same way touches exactly where the cast said.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/physics_test_field.hpp"

namespace nv {
namespace {

// Checks circleCast in three ways: against touches worked out by hand for a single box, against
// the rules on layers, triggers, order and bad arguments, and against a ball that really flies.
// The table in kCastCases feeds the parameterised Cast suite, which places one box per row and
// compares the whole hit with it. CastMatchesFlight builds the full test field, casts first, then
// launches a ball from the same origin and steps until its first collision, which must agree with
// the cast. Each test makes its own world, so no state passes between them.
constexpr float kR2 = 0.70710678f;  // 1 / sqrt(2)

// One cast and the result expected of it. The normal runs from the box to the circle, so centroid
// = point + normal * radius in the rows that hit. Rows that miss leave those three empty, as
// nothing reads them.
struct CastCase {
    const char* name;
    float boxRotation;  // of a 20 x 10 box at (0, 50), or of a 10 x 10 one when turned
    Vec2 origin;
    Vec2 direction;
    float radius;
    float distance;
    bool hits;
    Vec2 centroid;
    Vec2 point;
    Vec2 normal;
};
void PrintTo(const CastCase& c, std::ostream* os) { *os << c.name; }

// The lower face is at 50 - 5 = 45, so a circle of radius 2 stops with its centre at 43, and a
// reach of 42.9 falls short. In Corner the centre ends sqrt(4 - 1) = 1.732 below the corner.
// PassesBeside runs 2.01 from the side at x = -10, just out of reach. A square turned by 45
// degrees has its vertex 5 * sqrt(2) = 7.07 below its centre, while its faces stay 5 away along
// the diagonals, which puts the circle's centre at 5 + 2 = 7.
const CastCase kCastCases[] = {
    {"FaceStraightOn", 0, {0, 0}, {0, 1}, 2, 300.4f, true, {0, 43}, {0, 45}, {0, -1}},
    // The circle's centre passes 1 unit beside the corner's x: it touches at 60 degrees.
    {"Corner", 0, {-11, 0}, {0, 1}, 2, 300.4f, true, {-11, 45 - 1.7320508f}, {-10, 45}, {-0.5f, -0.8660254f}},
    {"PassesBeside", 0, {-12.01f, 0}, {0, 1}, 2, 300.4f, false, {}, {}, {}},
    {"TooShort", 0, {0, 0}, {0, 1}, 2, 42.9f, false, {}, {}, {}},
    {"DirectionNeedNotBeUnit", 0, {0, 0}, {0, 7}, 2, 300.4f, true, {0, 43}, {0, 45}, {0, -1}},
    {"TurnedBoxVertex", 45, {0, 0}, {0, 1}, 2, 300.4f, true, {0, 50 - 5 / kR2 - 2}, {0, 50 - 5 / kR2}, {0, -1}},
    {"TurnedBoxFace",
     45,
     {20, 30},
     {-1, 1},
     2,
     300.4f,
     true,
     {7 * kR2, 50 - 7 * kR2},
     {5 * kR2, 50 - 5 * kR2},
     {kR2, -kR2}},
    {"AwayFromTheBox", 0, {0, 0}, {0, -1}, 2, 300.4f, false, {}, {}, {}},
};

class Cast : public ::testing::TestWithParam<CastCase> {};

TEST_P(Cast, FindsTheFirstTouch) {
    const CastCase& c = GetParam();
    PhysicsWorld world;
    const Vec2 size = c.boxRotation == 0 ? Vec2{20, 10} : Vec2{10, 10};
    const ColliderId box = test::makeBox(world, {0, 50}, size, c.boxRotation);
    const auto hit = world.circleCast(c.origin, c.radius, c.direction, c.distance, 1);
    // A wrong hit or miss ends the test here, so the lines after the early return read a hit that
    // exists.
    ASSERT_EQ(hit.has_value(), c.hits);
    if (!hit) return;
    EXPECT_EQ(hit->collider, box);
    EXPECT_NEAR(hit->centroid.x, c.centroid.x, 1e-3f);
    EXPECT_NEAR(hit->centroid.y, c.centroid.y, 1e-3f);
    EXPECT_NEAR(hit->point.x, c.point.x, 1e-3f);
    EXPECT_NEAR(hit->point.y, c.point.y, 1e-3f);
    EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-4f);
    EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-4f);
    // The distance is in world units whatever the length of the direction: {0, 7} must give 43,
    // just as {0, 1} does.
    EXPECT_NEAR(hit->distance, (c.centroid - c.origin).length(), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Physics, Cast, ::testing::ValuesIn(kCastCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The boxes lie one behind the other, so the collider found tells what the cast went through: with
// bit 0 it passes the trigger at 20 and the layer 3 box at 30 to reach the wall at 40.
TEST(PhysicsCast, SeesOnlySolidCollidersOnTheMaskedLayers) {
    PhysicsWorld world;
    const ColliderId trigger = test::makeBox(world, {0, 20}, {20, 2}, 0, true, 0);
    const ColliderId otherLayer = test::makeBox(world, {0, 30}, {20, 2}, 0, false, 3);
    const ColliderId wall = test::makeBox(world, {0, 40}, {20, 2}, 0, false, 0);
    (void)trigger;
    const auto defaultLayer = world.circleCast({0, 0}, 1, {0, 1}, 100, 1u << 0);
    ASSERT_TRUE(defaultLayer);
    EXPECT_EQ(defaultLayer->collider, wall);
    const auto layer3 = world.circleCast({0, 0}, 1, {0, 1}, 100, 1u << 3);
    ASSERT_TRUE(layer3);
    EXPECT_EQ(layer3->collider, otherLayer);
    EXPECT_FALSE(world.circleCast({0, 0}, 1, {0, 1}, 100, 1u << 5));
    // With the wall disabled, the trigger is all that is left on layer 0, and it does not count as
    // a hit.
    world.setColliderEnabled(wall, false);
    EXPECT_FALSE(world.circleCast({0, 0}, 1, {0, 1}, 100, 1u << 0));
}

// The last argument names the layers whose triggers stop the cast, apart from the mask for solid
// boxes. The nearest accepted collider wins, so adding layer 0 to that mask moves the hit from the
// trigger at 30 to the one at 20.
TEST(PhysicsCast, StopsAtTriggersOnlyOnTheirOwnMask) {
    PhysicsWorld world;
    const ColliderId nearTrigger = test::makeBox(world, {0, 20}, {20, 2}, 0, true, 0);
    const ColliderId farTrigger = test::makeBox(world, {0, 30}, {20, 2}, 0, true, 4);
    const ColliderId wall = test::makeBox(world, {0, 40}, {20, 2}, 0, false, 0);
    const struct {
        const char* name;
        uint32_t triggerMask;
        ColliderId expected;
    } cases[] = {
        {"none", 0, wall},
        {"the far trigger's layer", 1u << 4, farTrigger},
        {"both layers", (1u << 0) | (1u << 4), nearTrigger},
        {"a layer with no trigger", 1u << 7, wall},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = world.circleCast({0, 0}, 1, {0, 1}, 100, 1u << 0, c.triggerMask);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, c.expected);
    }
    // A trigger on the solid mask alone is still passed through.
    EXPECT_EQ(world.circleCast({0, 0}, 1, {0, 1}, 100, (1u << 0) | (1u << 4))->collider, wall);
}

TEST(PhysicsCast, ReportsTheNearestOfSeveralAlongALongPath) {
    // The far box is made first and the path crosses many grid cells.
    PhysicsWorld world;
    test::makeBox(world, {0, 290}, {20, 2});
    const ColliderId nearBox = test::makeBox(world, {0, 200}, {20, 2});
    const auto hit = world.circleCast({0, 0}, 1, {0, 1}, 300.4f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, nearBox);
    // 200 less half the box's height and the radius, 1 each, leaves 198; the far box would give
    // 288.
    EXPECT_NEAR(hit->distance, 198, 1e-3f);
}

// The floor's top is at -5 + 5 = 0 and the circle's centre one radius above it, so they touch
// before any motion. Going down is a hit at exactly 0, while going up and aside finds nothing.
TEST(PhysicsCast, StartingInContactHitsOnlyWhenMovingIn) {
    PhysicsWorld world;
    const ColliderId floor = test::makeBox(world, {0, -5}, {40, 10});
    const auto down = world.circleCast({0, 1}, 1, {0, -1}, 10);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->collider, floor);
    EXPECT_EQ(down->distance, 0);
    EXPECT_FALSE(world.circleCast({0, 1}, 1, {1, 1}, 10));
}

TEST(PhysicsCast, BadArgumentsFindNothing) {
    PhysicsWorld world;
    test::makeBox(world, {0, 10}, {40, 2});
    EXPECT_FALSE(world.circleCast({0, 0}, 1, {0, 0}, 100));
    EXPECT_FALSE(world.circleCast({0, 0}, 1, {0, 1}, 0));
    EXPECT_FALSE(world.circleCast({0, 0}, 1, {0, 1}, -5));
    EXPECT_FALSE(world.circleCast({NAN, 0}, 1, {0, 1}, 100));
    EXPECT_FALSE(world.circleCast({0, 0}, NAN, {0, 1}, 100));
    // An infinite reach is valid, unlike the values above: the lower face at 9 less the radius
    // gives 8.
    const auto endless = world.circleCast({0, 0}, 1, {0, 1}, INFINITY);
    ASSERT_TRUE(endless);
    EXPECT_NEAR(endless->distance, 8, 1e-3f);
}

class CastMatchesFlight : public ::testing::TestWithParam<float> {};

TEST_P(CastMatchesFlight, LaunchedBallTouchesWhereTheCastSaid) {
    const float angle = GetParam();  // degrees from straight up, positive to the left
    PhysicsWorld world;
    test::TestField field;
    field.build(world);
    const float radius = 2;
    // The extra 0.01 keeps the ball off the floor at y = 0, so its first contact lies along the
    // path and not at the start.
    const Vec2 origin{3.3f, radius + 0.01f};
    const Vec2 dir = Vec2{0, 1}.rotated(angle);
    const auto cast = world.circleCast(origin, radius, dir, 300.4f, 1);
    ASSERT_TRUE(cast);

    // The launch: a push of 12000 for one step at mass 1.
    const BodyId ball = test::makeBall(world, origin, {}, radius);
    // 12000 * 0.02 gives 240 units per second, or 4.8 a step, so 200 steps cover 960 units, well
    // past the cast's 300.4.
    world.addForce(ball, dir * 12000);
    for (int s = 0; s < 200; ++s) {
        world.step(0.02f);
        for (const ContactEvent& e : world.contacts()) {
            if (e.bodyA != ball || e.kind != ContactKind::CollisionEnter) continue;
            EXPECT_EQ(e.colliderB, cast->collider);
            EXPECT_NEAR(e.point.x, cast->point.x, 2e-3f);
            EXPECT_NEAR(e.point.y, cast->point.y, 2e-3f);
            EXPECT_NEAR(e.normal.x, cast->normal.x, 1e-4f);
            EXPECT_NEAR(e.normal.y, cast->normal.y, 1e-4f);
            // The normal points from the surface to the ball, so one radius along it from the
            // touch is the ball's centre at impact. The ball's position after the step would not
            // do, as it may already have moved on from there.
            const Vec2 centre = e.point + e.normal * radius;
            EXPECT_NEAR(centre.x, cast->centroid.x, 2e-3f);
            EXPECT_NEAR(centre.y, cast->centroid.y, 2e-3f);
            return;
        }
    }
    FAIL() << "the ball never touched anything";
}

INSTANTIATE_TEST_SUITE_P(Physics, CastMatchesFlight,
                         ::testing::Values(0.0f, 5.0f, -12.5f, 30.0f, -45.0f, 60.0f, -72.0f, 85.0f, -85.0f, 89.0f),
                         [](const auto& info) {
                             // GoogleTest takes letters, digits and underscores in these names, so
                             // the sign and the decimal point are spelled out: -12.5 becomes
                             // Right125Tenths.
                             const int deg = static_cast<int>(std::lround(info.param * 10));
                             return std::string(deg < 0 ? "Right" : "Left") + std::to_string(std::abs(deg)) + "Tenths";
                         });

}  // namespace
}  // namespace nv
