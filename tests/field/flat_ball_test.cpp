// Balls never fly nearly flat after a bounce, in the real game scene, and the
// aim's bounce mark follows the same rule.
#include <cmath>

#include "field/ball_script.hpp"
#include "volley_fixture.hpp"

namespace nv {
namespace {

using test::VolleyTest;

float degreesOffHorizontal(Vec2 v) { return std::atan2(std::fabs(v.y), std::fabs(v.x)) * kRad2Deg; }

class FlatBall : public VolleyTest {};

TEST_F(FlatBall, ABallSentNearlyFlatAtAWallLeavesItAtTheLeastAngle) {
    setBalls(1);
    tap(aimPoint(0), 1);
    ASSERT_TRUE(stepUntil([&] { return !flying().empty(); }, 10));
    Node* b = flying().front();
    auto* rb = b->getComponent<Rigidbody2D>();
    ASSERT_TRUE(stepUntil([&] { return rb->velocity().length() > 0; }, 3));
    // Low over the empty band above the floor, 0.3 degrees above flat towards the right wall.
    const float speed = rb->velocity().length();
    throwBall(b, {0, aim->altCizgi->localPosition().y + 1.0f},
              Vec2{std::cos(0.3f * kDeg2Rad), std::sin(0.3f * kDeg2Rad)} * speed);
    ASSERT_TRUE(stepUntil([&] { return rb->velocity().x < 0; }, 60)) << "never reached the right wall";
    const Vec2 v = rb->velocity();
    EXPECT_NEAR(degreesOffHorizontal(v), ballScript::kMinBounceDegrees, 1e-2f);
    EXPECT_GT(v.y, 0) << "it keeps climbing";
    EXPECT_NEAR(v.length(), speed, speed * 1e-4f);
}

TEST_F(FlatBall, TheBounceMarkIsNeverFlatterThanTheBallWillFly) {
    // Swept across the whole aim, the cast meets wall faces and brick corners at every angle.
    touch(aimPoint(-84), TouchPhase::Began);
    int marks = 0;
    float flattest = 90;
    for (float a = -84; a <= 84; a += 0.2f) {
        touch(aimPoint(a), TouchPhase::Moved);
        if (!aim->newParent->activeSelf()) continue;
        ++marks;
        flattest = std::min(flattest, degreesOffHorizontal(aim->newParent->up()));
    }
    touch(aimPoint(84), TouchPhase::Canceled);
    EXPECT_GT(marks, 700);
    EXPECT_GE(flattest, ballScript::kMinBounceDegrees - 1e-2f);
}

}  // namespace
}  // namespace nv
