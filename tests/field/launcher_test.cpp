// The launcher against the real game scene: the rhythm of a volley, the
// speed-up of long volleys and its pauses, the recall, and the ball pool.
#include <string>
#include <vector>

#include "engine/core/tween_manager.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/gfx/sprites.hpp"
#include "engine/gfx/text.hpp"
#include "field/box_script.hpp"
#include "field/boxes_script.hpp"
#include "log_capture.hpp"
#include "volley_fixture.hpp"

namespace nv {
namespace {

using test::VolleyTest;

// Each test below drives one volley or more by hand: it releases, lets the balls leave, then
// places them with throwBall so that landings come when the test wants them and not when the
// bricks allow.
class Launcher : public VolleyTest {
protected:
    // Takes three frames: finger down, one held frame, finger up. The ball leaves in the last, so
    // a test that needs the release moment itself sends the two touches on its own.
    void release(float angleLeft = 0) { tap(aimPoint(angleLeft), 1); }

    /// Keeps ball 0 flying flat between the side walls through the clear band above the floor, for a
    /// volley that never ends by itself: its least bounce angle is switched off.
    void keepOneBallFlat() {
        // With the limit at zero a ball may travel with no vertical speed at all, so it neither
        // climbs to the bricks nor sinks to the floor.
        ball(0)->getComponent<Rigidbody2D>()->setMinBounceAngle(0);
        throwBall(ball(0), {0, -3.0f}, {240, 0});
    }

    /// Returns every ball but the first to the floor at once.
    void landAllButFirst() {
        // Balls that are not active are skipped, so this must run after the whole volley has left;
        // a ball launched later would stay out as well.
        for (int i = 1; i < static_cast<int>(shoot->ballList.size()); ++i)
            if (Node* b = ball(i); b->activeSelf()) throwBall(b, {0.5f, -4.0f}, {0, -240});
    }

    // All three are needed: the last ball can be hidden before the launcher may shoot again, and a
    // broken brick can clear launchedBall while balls still fly.
    bool volleyOver() { return shoot->canShoot && shoot->launchedBall == 0 && flying().empty(); }
};

struct RhythmCase {
    const char* name;
    float timeScale;
};
// GoogleTest finds this by argument lookup and prints the case name in place of the raw bytes of
// the struct.
void PrintTo(const RhythmCase& c, std::ostream* os) { *os << c.name; }

class LaunchRhythm : public Launcher, public ::testing::WithParamInterface<RhythmCase> {};

// The interval is counted in game time, so the same 30 balls must take the same game seconds at
// each time scale, though far fewer frames at 3.5.
TEST_P(LaunchRhythm, ThirtyBallsLeaveInOneAndAHalfGameSeconds) {
    setBalls(30);
    w().time.timeScale = GetParam().timeScale;
    touch(aimPoint(0), TouchPhase::Began);
    touch(aimPoint(0), TouchPhase::Ended);
    // Read after the release frame has run, so it is the game time at which the first ball left.
    const double start = w().time.time;
    ASSERT_EQ(flownCount(), 1) << "the first ball leaves in the release frame";
    ASSERT_NE(shoot->fakeBall.get(), nullptr);
    auto* countdown = shoot->fakeBall->getComponentInChildren<Text>(true);
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->text(), "x30");
    EXPECT_FALSE(shoot->ballCountText->node()->activeSelf());

    double last = start;
    int seen = 1;
    // The limit of 3 game seconds, about twice the expected length, ends the loop if launching
    // stalls; the count of 30 is then checked on its own.
    while (seen < 30 && w().time.time - start < 3.0) {
        step(1);
        // At 3.5 a frame of 1/60 s holds about 0.058 game seconds, more than one interval, so the
        // count may rise by two in one frame.
        if (flownCount() > seen) {
            seen = flownCount();
            last = w().time.time;
            // The label still reads x30 after the first ball and drops by one with each later one:
            // with 16 gone it is 30 - 15 = 15.
            if (seen == 16) {
                EXPECT_EQ(countdown->text(), "x15");
            }
        }
    }
    ASSERT_EQ(seen, 30);
    // 29 intervals of 0.05 s after the first ball, within one frame of game time.
    EXPECT_NEAR(last - start, 29 * ShootSc::kLaunchInterval, w().time.deltaTime + 1e-4);
    // 29 intervals make 1.45 s. At 3.5 the tolerance above is wider than the 0.05 s left here, so
    // this is the tighter upper limit.
    EXPECT_LT(last - start, 1.5);
    step(4);
    EXPECT_EQ(shoot->fakeBall.get(), nullptr) << "the countdown ball goes once the last has left";
}

INSTANTIATE_TEST_SUITE_P(Field, LaunchRhythm,
                         ::testing::Values(RhythmCase{"NormalSpeed", 1}, RhythmCase{"SpedUp", 1.66f},
                                           RhythmCase{"FullSpeed", 3.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The countdown ball must copy the look of the main ball but carry neither ShootSc nor Aiming, and
// the two static instances must still point at the originals during the volley and after it.
TEST_F(Launcher, TheCountdownBallLooksLikeTheMainBallAndNeitherLaunchesNorAims) {
    for (const bool bouncing : {false, true}) {
        SCOPED_TRACE(bouncing ? "bouncing ball armed" : "plain ball");
        Node* main = shoot->node();
        const Sprite* skin = Sprites::named(bouncing ? "ring" : "disc");  // a skin other than the first, once
        main->getComponent<SpriteRenderer>()->sprite = skin;
        main->child(1)->setActive(bouncing);
        setBalls(3);
        // The second pass reuses the same pool, so what step() noted in the first has to go.
        forgetFlights();
        release();
        Node* countdown = shoot->fakeBall.get();
        ASSERT_NE(countdown, nullptr);
        EXPECT_EQ(countdown->getComponent<ShootSc>(), nullptr);
        EXPECT_EQ(countdown->getComponent<Aiming>(), nullptr);
        EXPECT_EQ(countdown->getComponent<SpriteRenderer>()->sprite, skin);
        EXPECT_EQ(countdown->child(1)->activeSelf(), bouncing);
        EXPECT_NEAR(countdown->position().x, main->position().x, 1e-4f);
        EXPECT_NEAR(countdown->position().y, main->position().y, 1e-4f);
        EXPECT_EQ(countdown->getComponentInChildren<Text>(true)->text(), "x3");
        // A NodeRef is kept because the node may be gone by the end of the volley; the check below
        // accepts either a dead reference or a hidden node.
        const NodeRef seen(countdown);
        EXPECT_EQ(ShootSc::instance, shoot);
        EXPECT_EQ(Aiming::instance, aim);
        // Only the balls already out are sent down here. The other two need about 0.1 s to leave,
        // so 12 frames later the second loop catches them.
        for (Node* b : flying()) throwBall(b, {0, -4.0f}, {0, -240});
        step(12);
        for (Node* b : flying()) throwBall(b, {0, -4.0f}, {0, -240});
        ASSERT_TRUE(stepUntil([&] { return volleyOver(); }, 120));
        EXPECT_EQ(shoot->fakeBall.get(), nullptr);
        EXPECT_TRUE(!seen || !seen->activeInHierarchy()) << "no countdown ball stays in sight after its volley";
        EXPECT_EQ(ShootSc::instance, shoot) << "the countdown ball's end leaves the launcher in place";
        EXPECT_EQ(Aiming::instance, aim);
    }
}

TEST_F(Launcher, BallsLeaveAtTheLaunchSpeed) {
    setBalls(3);
    release(25);
    step(2);  // a frame of 1/60 s may hold no physics step of 0.02 s
    // The push is set for the field at its 16:9 scale and follows the fitted one.
    EXPECT_NEAR(ball(0)->getComponent<Rigidbody2D>()->velocity().length(),
                ShootSc::kPush * w().time.fixedDeltaTime * fieldScale() / ShootSc::kDesignFieldScale, 1e-2f);
}

// Follows one volley through both speed steps and then the recall. Times are in unscaled seconds,
// since the speed-up itself changes how fast game time runs.
TEST_F(Launcher, LongVolleySpeedsUpAndTheRecallBringsAFlatBallHome) {
    setBalls(4);
    touch(aimPoint(10), TouchPhase::Began);
    touch(aimPoint(10), TouchPhase::Ended);
    const double start = w().time.unscaledTime;
    // Four balls need three intervals, 0.15 s or 9 frames, so 12 frames see them all out before
    // they are moved.
    step(12);
    ASSERT_EQ(flownCount(), 4);
    keepOneBallFlat();
    landAllButFirst();
    // Minus one means not reached yet. If a speed never comes, the value stays and the time checks
    // below fail.
    double at166 = -1, at35 = -1;
    // 23 s of frames leaves two seconds beyond the expected 21; the loop ends as soon as the
    // second speed is seen.
    for (int i = 0; i < 60 * 23 && at35 < 0; ++i) {
        step(1);
        const float s = w().time.timeScale;
        if (at166 < 0 && s == 1.66f) at166 = w().time.unscaledTime - start;
        if (at35 < 0 && s == 3.5f) at35 = w().time.unscaledTime - start;
    }
    // The tolerance of 0.05 s is three frames.
    EXPECT_NEAR(at166, 11, 0.05);
    EXPECT_NEAR(at35, 21, 0.05);
    ASSERT_EQ(flying().size(), 1u) << "the flat ball is still out";
    EXPECT_NEAR(ball(0)->getComponent<Rigidbody2D>()->velocity().y, 0, 1e-3f);
    EXPECT_FALSE(shoot->canShoot);

    Button* recall = gc->downButton;
    EXPECT_TRUE(recall->node()->parent()->activeSelf()) << "the in-flight panel shows while balls fly";
    EXPECT_FALSE(gc->Powerups->activeSelf());
    pressButton(recall);
    EXPECT_TRUE(stepUntil([&] { return volleyOver(); }, 90));
    EXPECT_FLOAT_EQ(w().time.timeScale, 1);
    EXPECT_EQ(shoot->destroyedcount, 0);
    // hiddenAt gives the last place the ball was shown, so this proves it travelled to the
    // launcher before it vanished and was not just switched off on the way.
    EXPECT_NEAR(hiddenAt(0).x, launchPoint().x, 1e-3f) << "gathered at the launcher";
    EXPECT_NEAR(hiddenAt(0).y, launchPoint().y, 1e-3f);
    EXPECT_FALSE(recall->node()->parent()->activeSelf());
    EXPECT_TRUE(gc->Powerups->activeSelf());
    EXPECT_EQ(shoot->ballCountText->text(), "x4");
}

TEST_F(Launcher, TheSpeedUpCountsOnlyUnpausedSeconds) {
    setBalls(2);
    release();
    step(6);
    keepOneBallFlat();
    landAllButFirst();
    // Paused from 5 s to 15 s of real time: the count stands still, so 1.66 comes ten seconds late.
    step(60 * 5);
    w().time.timeScale = 0;
    step(60 * 10);
    EXPECT_FLOAT_EQ(w().time.timeScale, 0) << "a pause is never overridden by the speed-up";
    w().time.timeScale = 1;
    // About 10.1 unpaused seconds have now run, short of the 11 at which the speed changes; the 70
    // frames after this bring it to about 11.3.
    step(60 * 5);
    EXPECT_FLOAT_EQ(w().time.timeScale, 1);
    step(60 * 1 + 10);
    EXPECT_FLOAT_EQ(w().time.timeScale, 1.66f);
}

// A resume sets the scale to 1 and the routine does not put 1.66 back; only its next step, to 3.5,
// changes the speed again.
TEST_F(Launcher, ResumingAfterAPauseGoesBackToNormalSpeed) {
    setBalls(2);
    release();
    step(6);
    keepOneBallFlat();
    landAllButFirst();
    step(60 * 12);
    ASSERT_FLOAT_EQ(w().time.timeScale, 1.66f);
    // The pause screen stops time and resumes at 1: normal speed until the count reaches 20.
    w().time.timeScale = 0;
    step(60 * 3);
    w().time.timeScale = 1;
    // The unpaused total is now about 20.1 s, just before the step to 3.5 at 21; two more seconds
    // pass it.
    step(60 * 8);
    EXPECT_FLOAT_EQ(w().time.timeScale, 1);
    step(60 * 2);
    ASSERT_FLOAT_EQ(w().time.timeScale, 3.5f);
    w().time.timeScale = 0;
    step(60);
    w().time.timeScale = 1;
    step(60 * 10);
    EXPECT_FLOAT_EQ(w().time.timeScale, 1) << "after 20 nothing raises the speed again";
}

// The speed-up must not take a launchedBall of zero as the end of the volley, because a brick can
// clear that count with a ball still in the air.
TEST_F(Launcher, ABrickBrokenAfterTheLaunchLeavesTheSpeedUpOn) {
    setBalls(2);
    touch(aimPoint(0), TouchPhase::Began);
    touch(aimPoint(0), TouchPhase::Ended);
    const double start = w().time.unscaledTime;
    step(6);
    keepOneBallFlat();
    landAllButFirst();
    step(60 * 3);
    // Breaking a brick clears the launcher's count of launched balls (level mode).
    Node* brick = boxesScript::instance->boxes.front().get();
    auto* b = brick->getComponent<boxScript>();
    // One point of health makes the single hit below break the brick.
    b->health = 1;
    b->hitFunc();
    ASSERT_FALSE(brick->activeSelf());
    ASSERT_EQ(shoot->launchedBall, 0);
    // Some 3 s have passed already, so ten more seconds of frames reach beyond the expected 11.
    ASSERT_TRUE(stepUntil([&] { return w().time.timeScale != 1; }, 60 * 10));
    EXPECT_NEAR(w().time.unscaledTime - start, 11, 0.05);
}

TEST_F(Launcher, AQuickNextVolleyStartsItsSpeedUpCountAfresh) {
    setBalls(1);
    release();
    step(3);
    throwBall(ball(0), {0, -4.0f}, {0, -240});
    ASSERT_TRUE(stepUntil([&] { return shoot->canShoot; }, 120));
    // The first volley's speed-up routine may still be waiting out its second.
    release();
    step(3);
    keepOneBallFlat();
    // Taken three frames after the release, so the change is due about 0.05 s early by this clock,
    // well inside the 0.2 s allowed.
    const double start = w().time.unscaledTime;
    ASSERT_TRUE(stepUntil([&] { return w().time.timeScale != 1; }, 60 * 12));
    EXPECT_NEAR(w().time.unscaledTime - start, 11, 0.2);
}

TEST_F(Launcher, ARecallBeforeAnyLandingGathersAtTheLaunchersX) {
    // A launcher away from the centre, as after a volley that landed on the right.
    Node* main = aim->node();
    const Vec2 away = fieldPoint({1.5f, main->localPosition().y});
    main->setPosition({away.x, away.y, 0});
    // The node that holds the balls moves together with the main ball, so both stand at the same
    // launch point.
    shoot->balls->setPosition({away.x, away.y, 0});
    setBalls(10);
    release(5);
    step(3);
    Button* recall = gc->downButton;
    // The press is split into its two touches to count the balls between them: the recall acts on
    // the lift, and a ball may still leave in the frame of the touch down.
    touch(recall->node()->position().xy(), TouchPhase::Began);
    const int launched = flownCount();
    // The recall has to fall in mid-launch. About 4 frames after the release at 3 frames a ball,
    // some have left and most of the ten have not.
    ASSERT_GT(launched, 1);
    ASSERT_LT(launched, 10);
    touch(recall->node()->position().xy(), TouchPhase::Ended);
    step(6);
    EXPECT_EQ(flownCount(), launched) << "no ball leaves after the recall";
    EXPECT_TRUE(shoot->ballCountText->node()->activeSelf());
    EXPECT_FALSE(recall->interactable());
    ASSERT_TRUE(stepUntil([&] { return volleyOver(); }, 120));
    for (int i = 0; i < launched; ++i) {
        EXPECT_NEAR(hiddenAt(i).x, away.x, 1e-3f) << "ball " << i;
        EXPECT_NEAR(hiddenAt(i).y, away.y, 1e-3f) << "ball " << i;
    }
    EXPECT_NEAR(launchPoint().x, away.x, 1e-3f);
    EXPECT_TRUE(recall->interactable());
    EXPECT_EQ(shoot->destroyedcount, 0);
}

// The first landing moves the launcher to where that ball fell; a take-back has to undo this and
// put it back at the point the volley started from.
TEST_F(Launcher, ATakeBackMidLaunchReturnsTheLauncherToWhereItLaunched) {
    const Vec2 from = launchPoint();
    setBalls(20);
    release(0);
    // 9 frames are 0.15 s, so about four of the twenty balls are out and the launch is still
    // running.
    step(9);
    throwBall(ball(0), {1.2f, -4.0f}, {0, -240});
    ASSERT_TRUE(stepUntil([&] { return shoot->destroyedcount == 1; }, 10));
    ASSERT_NEAR(launchPoint().x, fieldPoint({1.2f, 0}).x, 1e-3f) << "the first landing moved it";
    // What the take-back power-up does to the launcher.
    gc->geriAlindi = true;
    shoot->ballDowsFunction();
    const int launched = flownCount();
    step(3);
    EXPECT_EQ(flownCount(), launched) << "no ball leaves after the take-back";
    // 0.6 s later the volley ends and the launcher slides back over 0.6 s.
    ASSERT_TRUE(stepUntil([&] { return shoot->destroyedcount == 0; }, 45)) << "the volley-end count";
    // The slide of 0.6 s is 36 frames; one more lets it finish.
    step(37);
    EXPECT_NEAR(launchPoint().x, from.x, 1e-3f);
    EXPECT_TRUE(stepUntil([&] { return shoot->canShoot; }, 30));
    EXPECT_TRUE(gc->Powerups->activeSelf());
    EXPECT_FALSE(gc->geriAlindi) << "the round processing took it";
}

TEST_F(Launcher, ThePoolGrowsWithTheBallCountAndNeverShrinks) {
    const int n = shoot->ballshootCount;
    ASSERT_EQ(shoot->ballList.size(), static_cast<size_t>(n));
    release();
    // A ball leaves every 0.05 s, or 3 frames, so 3 * n frames cover the volley and 3 more give a
    // margin.
    step(3 * n + 3);
    shoot->ballshootCount += 2;  // what a plus tile does mid-volley
    for (Node* b : flying()) throwBall(b, {0, -4.0f}, {0, -240});
    ASSERT_TRUE(stepUntil([&] { return volleyOver(); }, 120));
    // The plus tile raised only ballshootCount; ballcount and the pool have caught up by the end
    // of the volley.
    EXPECT_EQ(shoot->ballList.size(), static_cast<size_t>(n + 2));
    EXPECT_EQ(shoot->ballcount, n + 2);

    gc->addBallsDirectly(4);  // the more-balls power-up, for one volley
    EXPECT_EQ(shoot->ballList.size(), static_cast<size_t>(n + 6));
    forgetFlights();
    release();
    step(3 * (n + 6) + 3);
    EXPECT_EQ(flownCount(), n + 6);
    for (Node* b : flying()) throwBall(b, {0, -4.0f}, {0, -240});
    ASSERT_TRUE(stepUntil([&] { return volleyOver(); }, 120));
    EXPECT_EQ(shoot->ballcount, n + 2) << "the count returns to the standing count";
    EXPECT_EQ(shoot->ballList.size(), static_cast<size_t>(n + 6));

    // Clears the notes of the larger volley, so that flownCount shows this one uses n + 2 balls
    // although the pool keeps n + 6.
    forgetFlights();
    release();
    step(3 * (n + 6) + 3);
    EXPECT_EQ(flownCount(), n + 2);
    EXPECT_EQ(shoot->ballList.size(), static_cast<size_t>(n + 6));
}

TEST_F(Launcher, TheLevelStateFollowsTheVolleyFromReleaseToTheNextAim) {
    ASSERT_EQ(gc->levelState(), LevelState::Aiming);
    setBalls(2);
    release();
    EXPECT_EQ(gc->levelState(), LevelState::VolleyInFlight);
    EXPECT_FALSE(gc->isgameend()) << "a volley in flight can still win the level";
    step(6);
    for (Node* b : flying()) throwBall(b, {0.5f, -4.0f}, {0, -240});
    ASSERT_TRUE(stepUntil([&] { return gc->levelState() != LevelState::VolleyInFlight; }, 60));
    // Settling is the gap between the last ball's return and the next aim: nothing flies, yet
    // neither shooting nor the buttons are available.
    EXPECT_EQ(gc->levelState(), LevelState::Settling) << "every ball is back";
    EXPECT_FALSE(shoot->canShoot);
    EXPECT_FALSE(gc->downButton->interactable()) << "the launcher asked for the buttons off";
    ASSERT_TRUE(stepUntil([&] { return gc->levelState() != LevelState::Settling; }, 40));
    EXPECT_EQ(gc->levelState(), LevelState::Aiming);
    EXPECT_TRUE(shoot->canShoot);
    EXPECT_TRUE(gc->downButton->interactable());
    EXPECT_TRUE(gc->Powerups->activeSelf());
}

TEST_F(Launcher, StopMoveEndsTheScriptedMovesOfTheVolleysBallsAndLeavesFlightsAlone) {
    setBalls(3);
    // Ball 0 follows a scripted move as a waypoint ball does; ball 1 flies; ball 2 is outside the volley.
    for (int i = 0; i < 3; ++i) ball(i)->setActive(true);
    // stopMove goes by this count, so of the three active balls only 0 and 1 belong to the volley.
    shoot->ballcount = 2;
    const Vec2 from = fieldPoint({0, -2.0f});
    ball(0)->setPosition({from.x, from.y, 0});
    // Made kinematic so that the tween alone moves the ball and no gravity or bounce disturbs the
    // exact comparison of positions below.
    ball(0)->getComponent<Rigidbody2D>()->setBodyType(BodyType::Kinematic);
    w().tweens().move(ball(0), {from.x, from.y + 40, 0}, 1.0f);
    throwBall(ball(1), {0, -3.0f}, {240, 0});
    ball(2)->getComponent<Rigidbody2D>()->setBodyType(BodyType::Kinematic);
    w().tweens().moveX(ball(2), ball(2)->position().x + 40, 1.0f);
    step(6);
    // Opened just before the call so that only lines logged from here on are counted.
    test::LogCapture log;
    shoot->stopMove();
    const Vec3 stopped = ball(0)->position();
    const Vec3 flying = ball(1)->position();
    const Vec3 outside = ball(2)->position();
    step(6);
    EXPECT_EQ(ball(0)->position().y, stopped.y) << "the scripted move ended where it was";
    EXPECT_NE(ball(1)->position().x, flying.x) << "a physics flight goes on";
    EXPECT_NE(ball(2)->position().x, outside.x) << "a ball outside the volley's count is not touched";
    const std::string text = log.text();
    int stops = 0;
    for (size_t at = text.find("stopping"); at != std::string::npos; at = text.find("stopping", at + 1)) ++stops;
    // One line for each ball in the count, ball 1 included, though it had no scripted move to end.
    EXPECT_EQ(stops, 2);
}

}  // namespace
}  // namespace nv
