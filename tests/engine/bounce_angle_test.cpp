// The least bounce angle: a bounced body never flies flatter than its setting,
// keeps its speed and its side, and leaves the surface it hit.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/bounce_angle.hpp"
#include "engine/physics_test_field.hpp"

namespace nv {
namespace {

float degreesOffHorizontal(Vec2 v) { return std::atan2(std::fabs(v.y), std::fabs(v.x)) * kRad2Deg; }

Vec2 at(float degrees, float speed = 240) {
    return Vec2{std::cos(degrees * kDeg2Rad), std::sin(degrees * kDeg2Rad)} * speed;
}

TEST(KeepOffHorizontal, LiftsOnlyWhatIsTooFlat) {
    const struct {
        const char* name;
        Vec2 v;
        Vec2 normal;
        float minDegrees;
        Vec2 expected;
    } cases[] = {
        {"flat up to the right", at(0.3f), {-1, 0}, 3, at(3)},
        {"flat down to the left", at(180.5f), {1, 0}, 3, at(183)},
        {"exactly flat goes down", {240, 0}, {-1, 0}, 3, at(-3)},
        {"steep enough stays", at(10), {0, -1}, 3, at(10)},
        {"off by no setting", at(0.3f), {-1, 0}, 0, at(0.3f)},
        // Off a face tilted 2 degrees from flat, down would be into it: it goes up instead.
        {"glancing off a tilted face", at(-1), Vec2{std::sin(2 * kDeg2Rad), std::cos(2 * kDeg2Rad)}, 3, at(3)},
        {"standing still", {0, 0}, {0, 1}, 3, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec2 out = keepOffHorizontal(c.v, c.normal, c.minDegrees);
        EXPECT_NEAR(out.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(out.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(out.length(), c.v.length(), 1e-3f);
    }
}

TEST(KeepOffHorizontal, ANearlyFlatBallLeavesEveryBounceAtTheLeastAngle) {
    // Between two walls 200 apart a ball at 0.3 degrees would cross 60 times to climb one wall's height.
    for (const float setting : {0.0f, 3.0f}) {
        SCOPED_TRACE(setting);
        PhysicsWorld world;
        test::makeBox(world, {-105, 0}, {10, 400});
        test::makeBox(world, {105, 0}, {10, 400});
        const BodyId ball = test::makeBall(world, {0, 0}, at(0.3f), 2);
        world.setMinBounceAngle(ball, setting);
        int bounces = 0;
        for (int i = 0; i < 200 && bounces < 3; ++i) {
            world.step(0.02f);
            if (world.contacts().empty()) continue;
            ++bounces;
            const Vec2 v = world.velocity(ball);
            EXPECT_NEAR(v.length(), 240, 1e-2f);
            EXPECT_NEAR(degreesOffHorizontal(v), setting == 0 ? 0.3f : setting, 1e-3f);
            EXPECT_GT(v.y, 0) << "still climbing";
            EXPECT_EQ(v.x < 0, bounces % 2 == 1) << "off the wall it hit";
        }
        EXPECT_EQ(bounces, 3);
    }
}

}  // namespace
}  // namespace nv
