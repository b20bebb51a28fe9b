// Triggers: entered once per pass, stayed in every later step of the overlap,
// left once; balls fly through them unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/physics_test_field.hpp"

namespace nv {
namespace {

// At these values a ball covers 240 * 0.02 = 4.8 units in a step, the figure that the trigger
// widths and distances below are set against.
constexpr float kStep = 0.02f;
constexpr float kSpeed = 240.0f;

// Keeps the order of the step's contacts and checks both ends of each pair: a trigger met by a
// ball is named as colliderB, but one that meets a placed collider can stand as colliderA.
std::vector<ContactKind> eventsFor(const PhysicsWorld& world, ColliderId trigger) {
    std::vector<ContactKind> out;
    for (const ContactEvent& e : world.contacts())
        if (e.colliderB == trigger || e.colliderA == trigger) out.push_back(e.kind);
    return out;
}

struct PassCase {
    // Becomes the suffix of the test's name, so it must be unique within the list and made of
    // letters and digits.
    const char* name;
    float width;  // of the trigger along the ball's path
};
// GoogleTest finds this by overload when it prints a parameter; without it a failure would show
// the struct as raw bytes.
void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

class TriggerPass : public ::testing::TestWithParam<PassCase> {};

// Works out from the ball's positions before and after each step which single event is due, and
// compares that with what the world reported. The ball's centre runs between x = -28.3 and 68.7,
// so 400 steps of 4.8 units cross those 97 units nearly twenty times, well over the ten passes
// asked for at the end.
TEST_P(TriggerPass, EnterOncePerPassStayWhileInsideExitAfter) {
    const float w = GetParam().width;
    const float r = 1;
    PhysicsWorld world;
    // Walls far to both sides send the ball back through the trigger again and again.
    test::makeBox(world, {-30.3f, 0}, {2, 20});
    test::makeBox(world, {70.7f, 0}, {2, 20});
    const ColliderId trigger = test::makeBox(world, {20, 0}, {w, 10}, 0, true);
    const BodyId ball = test::makeBall(world, {0.3f, 0}, {kSpeed, 0}, r);
    // The ball's centre overlaps the trigger strictly inside this span.
    const float lo = 20 - w / 2 - r, hi = 20 + w / 2 + r;

    // Whether the previous step touched the trigger; it is what tells an enter from a stay.
    bool inside = false;
    int passes = 0, enters = 0;
    for (int s = 0; s < 400; ++s) {
        const float x0 = world.position(ball).x;
        world.step(kStep);
        const float x1 = world.position(ball).x;
        // Tests the whole stretch travelled, not just where the ball stopped, so a trigger crossed
        // within one step still counts. The comparisons are strict because touching at the edge is
        // no overlap. The walls are far from the trigger, so a step that bounces can't hide a
        // visit to it.
        const bool touched = std::min(x0, x1) < hi && std::max(x0, x1) > lo;
        // For the Line case the span is 18.75 to 21.25 and the first pass goes 14.7, 19.5, 24.3,
        // 29.1: the first of these moves enters, the second stays although it ends outside, and
        // the third touches nothing and so exits.
        std::vector<ContactKind> expected;
        if (touched)
            expected.push_back(inside ? ContactKind::TriggerStay : ContactKind::TriggerEnter);
        else if (inside)
            expected.push_back(ContactKind::TriggerExit);
        // Must come before inside is updated, since a pass is counted only on the step that goes
        // from outside to touching.
        passes += touched && !inside;
        inside = touched;
        const auto got = eventsFor(world, trigger);
        ASSERT_EQ(got, expected) << "step " << s << " from x " << x0 << " to " << x1;
        enters += std::count(got.begin(), got.end(), ContactKind::TriggerEnter);
        // The walls flip the sign of x, so only its size is compared; a trigger that slowed or
        // deflected the ball would show here or in y.
        ASSERT_NEAR(std::abs(world.velocity(ball).x), kSpeed, 1e-3f);
        ASSERT_EQ(world.velocity(ball).y, 0);
    }
    EXPECT_GE(passes, 10);
    EXPECT_EQ(enters, passes);
}

// Thinner than one step's travel: a pass can begin and end between two steps.
INSTANTIATE_TEST_SUITE_P(Physics, TriggerPass,
                         ::testing::Values(PassCase{"Tile", 10}, PassCase{"Line", 0.5f}, PassCase{"Sliver", 0.01f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The ball's centre goes from 0 to 4.8 and overlaps the trigger, whose near edge is at x = 2, once
// it is past x = 1. One step is enough for the event.
TEST(PhysicsTrigger, EventNamesBallAndTrigger) {
    PhysicsWorld world;
    const ColliderId trigger = test::makeBox(world, {3, 0}, {2, 2}, 0, true);
    const BodyId ball = test::makeBall(world, {0, 0}, {kSpeed, 0}, 1);
    world.step(kStep);
    ASSERT_EQ(world.contacts().size(), 1u);
    const ContactEvent& e = world.contacts()[0];
    EXPECT_EQ(e.kind, ContactKind::TriggerEnter);
    EXPECT_EQ(e.bodyA, ball);
    EXPECT_EQ(e.colliderB, trigger);
}

// Overlap alone keeps the events coming: the ball has no velocity, so a check made only along a
// path of some length would miss it.
TEST(PhysicsTrigger, StillBallInsideStaysEveryStep) {
    PhysicsWorld world;
    const ColliderId trigger = test::makeBox(world, {0, 0}, {10, 10}, 0, true);
    test::makeBall(world, {1, 1}, {}, 1);
    world.step(kStep);
    EXPECT_EQ(eventsFor(world, trigger), std::vector{ContactKind::TriggerEnter});
    for (int s = 0; s < 5; ++s) {
        world.step(kStep);
        EXPECT_EQ(eventsFor(world, trigger), std::vector{ContactKind::TriggerStay});
    }
}

// Both triggers cover the resting ball, so the first step enters both and the second shows how
// each way of ending differs: disabling gives an exit, destroying gives no event.
TEST(PhysicsTrigger, DisabledOrDestroyedTriggerEndsQuietly) {
    PhysicsWorld world;
    const ColliderId a = test::makeBox(world, {0, 0}, {10, 10}, 0, true);
    const ColliderId b = test::makeBox(world, {0, 0}, {10, 10}, 0, true);
    test::makeBall(world, {0, 0}, {}, 1);
    world.step(kStep);
    world.setColliderEnabled(a, false);
    world.destroyCollider(b);
    world.step(kStep);
    // The disabled one is left; the destroyed one cannot be named any more.
    EXPECT_EQ(eventsFor(world, a), std::vector{ContactKind::TriggerExit});
    // Counts the contacts of the whole world, which eventsFor can't do, to show that the destroyed
    // trigger left nothing behind.
    EXPECT_EQ(world.contacts().size(), 1u);
    // The exit closed the old overlap, so enabling the trigger over the same ball starts with an
    // enter, not a stay.
    world.setColliderEnabled(a, true);
    world.step(kStep);
    EXPECT_EQ(eventsFor(world, a), std::vector{ContactKind::TriggerEnter});
}

// Taking the ball out of the simulation drops its overlaps without an exit, and the same overlap
// is entered anew when it comes back. Code that pairs enters with exits can't count on an exit
// here.
TEST(PhysicsTrigger, UnsimulatedBallStartsAfresh) {
    PhysicsWorld world;
    const ColliderId trigger = test::makeBox(world, {0, 0}, {10, 10}, 0, true);
    const BodyId ball = test::makeBall(world, {0, 0}, {}, 1);
    world.step(kStep);
    world.setSimulated(ball, false);
    world.step(kStep);
    EXPECT_TRUE(world.contacts().empty());
    world.setSimulated(ball, true);
    world.step(kStep);
    EXPECT_EQ(eventsFor(world, trigger), std::vector{ContactKind::TriggerEnter});
}

TEST(PhysicsTrigger, PlacedTriggerMeetsPlacedColliders) {
    // A tile sliding down onto the base wall; an explosion line switched on over a brick.
    PhysicsWorld world;
    const ColliderId tile = test::makeBox(world, {0, 20}, {10, 10}, 0, true);
    const ColliderId base = test::makeBox(world, {0, 0}, {100, 4});
    world.step(kStep);
    EXPECT_TRUE(world.contacts().empty());
    // The tile is 10 tall, so its lower edge is now at 1.9, just under the base's top at 2. No
    // ball is needed for this event.
    world.setColliderTransform(tile, {0, 6.9f}, 0);
    world.step(kStep);
    ASSERT_EQ(world.contacts().size(), 1u);
    EXPECT_EQ(world.contacts()[0].kind, ContactKind::TriggerEnter);
    EXPECT_EQ(world.contacts()[0].colliderA, tile);
    EXPECT_EQ(world.contacts()[0].colliderB, base);
    world.step(kStep);
    EXPECT_EQ(eventsFor(world, tile), std::vector{ContactKind::TriggerStay});
    world.setColliderTransform(tile, {0, 7.0f}, 0);  // edge to edge is not an overlap
    world.step(kStep);
    EXPECT_EQ(eventsFor(world, tile), std::vector{ContactKind::TriggerExit});

    // Turned by 90 degrees this one covers x 170 to 230 and crosses the upright one at its middle.
    // Both are far from the tile and the base, so the count below holds just their pair.
    const ColliderId line = test::makeBox(world, {200, 30}, {1, 60}, 90, true);
    const ColliderId other = test::makeBox(world, {200, 30}, {1, 60}, 0, true);
    world.step(kStep);
    // Two triggers over each other make one pair, reported once.
    ASSERT_EQ(world.contacts().size(), 1u);
    EXPECT_EQ(world.contacts()[0].colliderA, line);
    EXPECT_EQ(world.contacts()[0].colliderB, other);
}

// The trigger is on layer 8 and the ball on layer 2. The pair is allowed again with its layers
// swapped, which works because the matrix has no direction, and the overlap that was there all
// along then begins with an enter.
TEST(PhysicsTrigger, LayerMatrixHoldsForTriggers) {
    PhysicsWorld world;
    const ColliderId tile = test::makeBox(world, {0, 0}, {10, 10}, 0, true, 8);
    test::makeBall(world, {0, 0}, {}, 1, 2);
    world.ignoreLayerCollision(2, 8);
    world.step(kStep);
    EXPECT_TRUE(world.contacts().empty());
    world.ignoreLayerCollision(8, 2, false);
    world.step(kStep);
    EXPECT_EQ(eventsFor(world, tile), std::vector{ContactKind::TriggerEnter});
}

// Here the ball is the trigger and the wall is solid. A solid ball would be stopped with its
// centre at 1.5, so ending at 4.8 shows that it went through, and the hit is still reported as a
// trigger event.
TEST(PhysicsTrigger, TriggerBallPassesEverythingAndReportsIt) {
    PhysicsWorld world;
    const ColliderId wall = test::makeBox(world, {3, 0}, {1, 10});
    BodyDef bd;
    bd.velocity = {kSpeed, 0};
    const BodyId ghost = world.createBody(bd);
    ColliderDef cd;
    cd.body = ghost;
    cd.radius = 1;
    cd.isTrigger = true;
    world.createCollider(cd);
    world.step(kStep);
    EXPECT_NEAR(world.position(ghost).x, kSpeed * kStep, 1e-4f);
    EXPECT_EQ(eventsFor(world, wall), std::vector{ContactKind::TriggerEnter});
}

}  // namespace
}  // namespace nv
