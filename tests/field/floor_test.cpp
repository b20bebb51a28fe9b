// The floor and the walls against the real game scene: where the next launch
// point is, how returning balls are counted, the bouncing ball, the wall
// flash, and that no ball ever leaves the field.
#include <algorithm>
#include <string>

#include "engine/core/prefs.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/gfx/text.hpp"
#include "field/boxes_script.hpp"
#include "volley_fixture.hpp"

namespace nv {
namespace {

using test::VolleyTest;

class Floor : public VolleyTest {
protected:
    void launch(int balls, float angleLeft = 0) {
        setBalls(balls);
        forgetFlights();
        tap(aimPoint(angleLeft), 1);
        step(3 * balls + 3);
        ASSERT_EQ(flownCount(), balls);
    }
    /// Drops a ball onto the floor at field x from just above it.
    void dropAt(Node* b, float localX, float height = 0.3f) {
        throwBall(b, {localX, field_floorY() + height}, {0, -240});
    }
    float field_floorY() { return aim->altCizgi->localPosition().y; }
    std::string label() { return shoot->ballCountText->text(); }
    bool labelShown() { return shoot->ballCountText->node()->activeSelf(); }
};

TEST_F(Floor, TheFirstLandingMovesTheLauncherAtOnceAndTheRestSlideThere) {
    launch(3);
    EXPECT_FALSE(labelShown());
    dropAt(ball(0), 1.2f);
    dropAt(ball(1), -1.0f, 1.5f);
    dropAt(ball(2), 2.0f, 3.0f);
    const float landingX = fieldPoint({1.2f, 0}).x;
    ASSERT_TRUE(stepUntil([&] { return shoot->destroyedcount == 1; }, 10));
    EXPECT_NEAR(launchPoint().x, landingX, 1e-3f) << "in the frame of the first landing";
    EXPECT_NEAR(floor->ballsHitPosition.x, landingX, 1e-3f);
    EXPECT_NEAR(floor->ballsHitPosition.y, launchPoint().y, 1e-3f);
    EXPECT_TRUE(labelShown());
    EXPECT_EQ(label(), "x1");

    ASSERT_TRUE(stepUntil([&] { return shoot->destroyedcount == 2; }, 20));
    EXPECT_EQ(label(), "x2");
    EXPECT_NEAR(ball(1)->position().y, launchPoint().y, 1e-3f) << "stopped on the floor line";
    // It slides to the landing point within 0.2 s of game time and vanishes there (a frame of its slide aside).
    step(13);
    EXPECT_FALSE(ball(1)->activeSelf());
    EXPECT_NEAR(hiddenAt(1).x, landingX, ballWorldRadius());

    ASSERT_TRUE(stepUntil([&] { return shoot->destroyedcount == 3 || shoot->destroyedcount == 0; }, 30));
    EXPECT_EQ(label(), "x3");
    // The volley ends: the launcher and the ball holder settle on the landing point, then aiming is back.
    ASSERT_TRUE(stepUntil([&] { return shoot->canShoot; }, 90));
    EXPECT_NEAR(launchPoint().x, landingX, 1e-3f);
    step(10);
    EXPECT_NEAR(shoot->balls->position().x, landingX, 1e-3f) << "the ball holder follows within 0.6 s";
    EXPECT_NEAR(floor->ballsHitPosition.x, landingX, 1e-3f);
    EXPECT_TRUE(flying().empty());

    // The next volley starts from the landing point and clears it until its own first landing.
    forgetFlights();
    tap(aimPoint(0), 1);
    EXPECT_TRUE(floor->ballsHitPosition.lengthSq() == 0);
    step(2);
    EXPECT_NEAR(ball(0)->position().x, landingX, 0.01f);
}

TEST_F(Floor, ABouncingBallBouncesOnceOffTheFloor) {
    w().prefs().setInt("sekentop", 1);
    launch(1);
    Node* b = ball(0);
    Node* indicator = b->child(b->childCount() - 1);
    EXPECT_EQ(b->getComponent<ballScript>()->health, 1);
    EXPECT_TRUE(indicator->activeSelf());
    dropAt(b, -0.5f);
    ASSERT_TRUE(stepUntil([&] { return b->getComponent<ballScript>()->health == 0; }, 10));
    EXPECT_FALSE(indicator->activeSelf());
    step(2);
    EXPECT_GT(b->getComponent<Rigidbody2D>()->velocity().y, 0) << "bounced back up";
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(shoot->destroyedcount, 0);
    EXPECT_TRUE(floor->ballsHitPosition.lengthSq() == 0);

    dropAt(b, 0.7f);
    ASSERT_TRUE(stepUntil([&] { return shoot->canShoot; }, 90));
    EXPECT_NEAR(launchPoint().x, fieldPoint({0.7f, 0}).x, 1e-3f);
}

TEST_F(Floor, ARecalledBouncingBallLosesItsMarkForAPlainVolley) {
    w().prefs().setInt("sekentop", 1);
    launch(2);
    pressButton(gc->downButton);
    ASSERT_TRUE(stepUntil([&] { return shoot->canShoot; }, 120));
    ASSERT_EQ(w().prefs().getInt("sekentop"), 0) << "the round cleared the power-up";
    launch(2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(ball(i)->getComponent<ballScript>()->health, 0);
        EXPECT_FALSE(ball(i)->child(ball(i)->childCount() - 1)->activeSelf()) << "ball " << i;
    }
}

TEST_F(Floor, FlyingBallsPassThroughBallsThatHaveLanded) {
    launch(2);
    dropAt(ball(0), 0.4f);
    ASSERT_TRUE(stepUntil([&] { return shoot->destroyedcount == 1; }, 10));
    // The second comes straight down onto the first while it still lies on the floor.
    dropAt(ball(1), 0.4f, 1.0f);
    ASSERT_TRUE(stepUntil([&] { return shoot->destroyedcount == 2 || shoot->destroyedcount == 0; }, 20));
    EXPECT_NEAR(ball(1)->position().y, launchPoint().y, 1e-3f) << "collected on the floor, not bounced off the first";
    EXPECT_TRUE(stepUntil([&] { return shoot->canShoot; }, 90));
}

TEST_F(Floor, AWallFlashIsNotRestartedWhileLit) {
    launch(1, 40);
    bottomwallSc* left = nullptr;
    for (bottomwallSc* wsc : w().findObjectsOfType<bottomwallSc>())
        if (wsc->node()->name == "leftWall") left = wsc;
    ASSERT_NE(left, nullptr);
    ASSERT_NE(left->sprite, nullptr);
    const float rest = left->startFade;
    throwBall(ball(0), {-2.5f, -3.0f}, {-240, 0});
    ASSERT_TRUE(stepUntil([&] { return left->sprite->color.a > rest; }, 20));
    const double lit = w().time.time;
    ASSERT_TRUE(stepUntil([&] { return left->sprite->color.a == 1.0f; }, 20));
    // A second hit while lit: the fade back still comes 0.22 s after the first, over 0.05 s.
    throwBall(ball(0), {-2.5f, -3.0f}, {-240, 0});
    step(6);
    EXPECT_FLOAT_EQ(left->sprite->color.a, 1.0f);
    ASSERT_TRUE(stepUntil([&] { return left->sprite->color.a == rest; }, 30));
    EXPECT_NEAR(w().time.time - lit, bottomwallSc::kFlashHold + bottomwallSc::kFlashFall, 2.5 / 60);
    throwBall(ball(0), {-2.5f, -3.0f}, {-240, 0});
    EXPECT_TRUE(stepUntil([&] { return left->sprite->color.a > rest; }, 20)) << "a new flash once faded back";
}

// A sped-up volley ends while the ball that landed before its last one is still shown, sliding home:
// nothing may carry it away from the landing point (the ball holder moving under it took it into a side wall).
struct LateBallCase {
    const char* name;
    float firstX;  // field x of the first landing, which the balls gather to
    float lateX;   // field x of the ball that lands before the last, near a side wall
};
void PrintTo(const LateBallCase& c, std::ostream* os) { *os << c.name; }

class FloorLateBall : public Floor, public ::testing::WithParamInterface<LateBallCase> {};

TEST_P(FloorLateBall, SlidesStraightToTheLandingPointUntilHidden) {
    const LateBallCase& c = GetParam();
    launch(3);
    // A frame is 0.06 s of game time: a ball's slide home ends a few frames before it is hidden.
    w().time.timeScale = 3.5f;
    throwBall(ball(2), {0, -3.0f}, {0, 0});  // held low until its turn to land
    dropAt(ball(0), c.firstX);
    ASSERT_TRUE(stepUntil([&] { return shoot->destroyedcount == 1 && !ball(0)->activeSelf(); }, 20));
    const float to = floor->ballsHitPosition.x;
    Node* late = ball(1);
    dropAt(late, c.lateX);
    ASSERT_TRUE(stepUntil([&] { return shoot->destroyedcount == 2; }, 20));
    // The volley's last ball lands in the next frame, as the one before slides home.
    dropAt(ball(2), c.firstX, 0.1f);
    step(1);
    ASSERT_EQ(ball(2)->getComponent<Rigidbody2D>()->bodyType(), BodyType::Kinematic) << "the last ball landed";
    const float left = aim->node()->parent()->find("solCizgi")->position().x;
    const float right = aim->node()->parent()->find("sagCizgi")->position().x;
    const float r = ballWorldRadius();
    float gap = std::abs(late->position().x - to);
    for (int frames = 0; frames < 60 && late->activeSelf(); ++frames) {
        const float x = late->position().x;
        ASSERT_LE(std::abs(x - to), gap + 1e-3f) << "moved away from the landing point, frame " << frames;
        ASSERT_GE(x, left + r - 0.05f) << "frame " << frames;
        ASSERT_LE(x, right - r + 0.05f) << "frame " << frames;
        gap = std::abs(x - to);
        step(1);
    }
    EXPECT_FALSE(late->activeSelf());
    EXPECT_NEAR(hiddenAt(1).x, to, 1e-3f) << "hidden where it slid to";
    ASSERT_TRUE(stepUntil([&] { return shoot->canShoot; }, 120));
    EXPECT_NEAR(shoot->balls->position().x, to, 1e-3f) << "the ball holder still settles on the landing point";
}

INSTANTIATE_TEST_SUITE_P(Field, FloorLateBall,
                         ::testing::Values(LateBallCase{"ByTheRightWall", 2.0f, 2.7f},
                                           LateBallCase{"ByTheLeftWall", -2.0f, -2.7f},
                                           LateBallCase{"FromTheMiddle", 2.5f, -0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SprayCase {
    const char* name;
    int width, height;
};
void PrintTo(const SprayCase& c, std::ostream* os) { *os << c.name; }

class FloorSpray : public Floor, public ::testing::WithParamInterface<SprayCase> {
protected:
    void SetUp() override { open(GetParam().width, GetParam().height); }
};

// Volleys at many angles among the level's bricks: every ball stays inside the
// walls and comes home, recalled if it has not after 30 s.
TEST_P(FloorSpray, NoBallEverLeavesTheField) {
    const float left = aim->node()->parent()->find("solCizgi")->position().x;
    const float right = aim->node()->parent()->find("sagCizgi")->position().x;
    const float top = aim->ustCizgi->position().y;
    const float bottom = aim->altCizgi->position().y;
    const float r = ballWorldRadius();
    const float angles[] = {-84, -61, -37, -12, 3, 19, 44, 70, 85};
    setBalls(40);
    for (float a : angles) {
        ASSERT_TRUE(shoot->canShoot);
        tap(aimPoint(a), 1);
        bool home = false;
        for (int f = 0; f < 60 * 30 && !home; ++f) {
            step(1);
            for (Node* b : flying()) {
                const Vec2 p = b->position().xy();
                ASSERT_GE(p.x, left + r - 0.05f) << "angle " << a;
                ASSERT_LE(p.x, right - r + 0.05f) << "angle " << a;
                ASSERT_LE(p.y, top - r + 0.05f) << "angle " << a;
                ASSERT_GE(p.y, bottom + r - 0.3f) << "angle " << a;
            }
            home = shoot->canShoot;
        }
        if (!home && !gc->isgameend()) {
            pressButton(gc->downButton);
            home = stepUntil([&] { return shoot->canShoot; }, 120);
        }
        if (gc->isgameend()) break;
        ASSERT_TRUE(home) << "angle " << a;
        setBalls(40);
    }
}

INSTANTIATE_TEST_SUITE_P(Field, FloorSpray,
                         ::testing::Values(SprayCase{"Phone", 1080, 1920}, SprayCase{"TallPhone", 1440, 3120},
                                           SprayCase{"Tablet", 1536, 2048}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nv
