// Balls in a full field: at launch speed they never tunnel, escape or change speed.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics_test_field.hpp"

namespace nv {
namespace {

using test::TestField;

constexpr float kStep = 0.02f;
constexpr float kSpeed = 240.0f;  // the launch push of 12000 for one step at mass 1
// Balls may rest up to the solver's skin inside a surface before it pushes them out.
constexpr float kTolerance = 2e-3f;

struct FieldCase {
    const char* name;
    float radius;
    float brickRotation;
    float brickSize;
    int balls;
    int steps;
};
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class FieldFlight : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldFlight, BallsNeverTunnelEscapeOrSlowDown) {
    const FieldCase& fc = GetParam();
    PhysicsWorld world;
    TestField field;
    field.build(world, fc.brickRotation, fc.brickSize);

    std::vector<BodyId> balls;
    for (int i = 0; i < fc.balls; ++i) {
        // Spread over every direction, launched from along the bottom.
        const float deg = 1.0f + 358.0f * i / fc.balls;
        const Vec2 dir = Vec2{1, 0}.rotated(deg);
        const Vec2 start{field.left + 8 + (field.right - field.left - 16) * i / fc.balls, 20.0f + (i % 7) * 4.0f};
        balls.push_back(test::makeBall(world, start, dir * kSpeed, fc.radius));
    }
    std::vector<Vec2> last(balls.size());
    std::vector<int> contactSteps(balls.size(), 0);
    int contacts = 0;
    for (int s = 0; s < fc.steps; ++s) {
        for (size_t i = 0; i < balls.size(); ++i) last[i] = world.position(balls[i]);
        world.step(kStep);
        std::fill(contactSteps.begin(), contactSteps.end(), 0);
        for (const ContactEvent& e : world.contacts())
            if (e.kind == ContactKind::CollisionEnter) {
                ++contactSteps[e.bodyA.index - balls.front().index];
                ++contacts;
            }
        for (size_t i = 0; i < balls.size(); ++i) {
            const Vec2 p = world.position(balls[i]);
            const Vec2 v = world.velocity(balls[i]);
            ASSERT_NEAR(v.length(), kSpeed, 1e-3f) << "ball " << i << " step " << s;
            ASSERT_TRUE(field.inside(p, fc.radius, kTolerance)) << "ball " << i << " escaped at step " << s;
            ASSERT_GE(field.brickDistance(p), fc.radius - kTolerance) << "ball " << i << " in a brick at step " << s;
            if (contactSteps[i] != 0) continue;
            // A step without contact is one straight move at full speed through free space.
            ASSERT_NEAR((p - last[i] - v * kStep).length(), 0.0f, 1e-3f) << "ball " << i << " step " << s;
            for (int k = 1; k < 8; ++k)
                ASSERT_GE(field.brickDistance(lerp(last[i], p, k / 8.0f)), fc.radius - kTolerance)
                    << "ball " << i << " passed through a brick at step " << s;
        }
    }
    // The balls really did bounce around: several contacts per ball per second of play.
    EXPECT_GT(contacts, fc.balls * fc.steps / 50);
}

INSTANTIATE_TEST_SUITE_P(Physics, FieldFlight,
                         ::testing::Values(FieldCase{"SmallBallsThroughTheGaps", 1.0f, 0, TestField::kBrick, 24, 10000},
                                           FieldCase{"MiddleBalls", 1.5f, 0, TestField::kBrick, 24, 10000},
                                           FieldCase{"GameSizedBalls", 2.0f, 0, TestField::kBrick, 24, 10000},
                                           FieldCase{"DiamondBricks", 1.0f, 45, 8.0f, 24, 10000},
                                           FieldCase{"TiltedBricks", 2.0f, 30, 8.0f, 24, 10000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsFlight, BallsPassThroughEachOther) {
    PhysicsWorld world;
    const BodyId a = test::makeBall(world, {-3, 0}, {kSpeed, 0}, 2);
    const BodyId b = test::makeBall(world, {3, 0}, {-kSpeed, 0}, 2);
    world.step(kStep);
    EXPECT_TRUE(world.contacts().empty());
    EXPECT_NEAR(world.position(a).x, -3 + kSpeed * kStep, 1e-4f);
    EXPECT_NEAR(world.position(b).x, 3 - kSpeed * kStep, 1e-4f);
}

TEST(PhysicsFlight, FastBallDoesNotTunnelThroughAThinWall) {
    // Far more than the wall's thickness in one step.
    PhysicsWorld world;
    test::makeBox(world, {10, 0}, {0.2f, 40});
    const BodyId ball = test::makeBall(world, {0, 0}, {5000, 0}, 1);
    world.step(kStep);
    EXPECT_LT(world.position(ball).x, 10 - 0.1f - 1 + kTolerance);
    EXPECT_NEAR(world.velocity(ball).x, -5000, 1e-2f);
    ASSERT_EQ(world.contacts().size(), 1u);
}

TEST(PhysicsFlight, BallInACornerPocketKeepsItsSpeed) {
    // Straight into a square corner: two contacts in one step, back out the way it came.
    PhysicsWorld world;
    test::makeBox(world, {10, 0}, {2, 40});
    test::makeBox(world, {0, 10}, {40, 2});
    const BodyId ball = test::makeBall(world, {5, 5}, Vec2{1, 1}.normalized() * kSpeed, 1);
    world.step(kStep);
    int hits = 0;
    for (const ContactEvent& e : world.contacts()) hits += e.kind == ContactKind::CollisionEnter;
    EXPECT_EQ(hits, 2);
    const Vec2 v = world.velocity(ball);
    EXPECT_NEAR(v.x, -kSpeed / std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(v.y, -kSpeed / std::sqrt(2.0f), 1e-3f);
}

}  // namespace
}  // namespace nv
