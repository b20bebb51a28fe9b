// The staged show with nothing of the game above it: waypoint balls leave the
// launcher along its waypoints and the ad brick ends the show with its burst.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/box_collider_2d.hpp"
#include "engine/core/circle_collider_2d.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/rigidbody_2d.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/particle_system.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "field/ad_ballscript.hpp"
#include "field/ad_box_script.hpp"
#include "field/ball_script.hpp"
#include "field/boxes_script.hpp"
#include "field/shoot_sc.hpp"
#include "log_capture.hpp"
#include "test_world.hpp"

namespace nv {
namespace {

// An empty behaviour, there to be the owner that the signal connections below are made with.
class Level : public BehaviourOf<Level> {};

// How far along the polyline `path` the point lies, in segments (1.5: half way along the second); -1 off it.
float progressAlong(const std::vector<Vec2>& path, Vec2 p) {
    // Starts below any real progress, so a point off the path, or a path of fewer than two points,
    // gives -1.
    float best = -1;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const Vec2 a = path[i], d = path[i + 1] - a;
        // t is where p falls when projected onto the segment, held to its ends. Neighbouring
        // points must differ, or d.dot(d) is zero. On the path (0, -1), (-1, 0), (-1, 2) the point
        // (-1, 1) gives t = 0.5 on segment 1, so 1.5.
        const float t = std::clamp((p - a).dot(d) / d.dot(d), 0.0f, 1.0f);
        // A shared corner is t = 1 on one segment and t = 0 on the next, the same number either
        // way; where a path meets itself the furthest place wins.
        if ((a + d * t - p).length() < 1e-3f) best = std::max(best, static_cast<float>(i) + t);
    }
    return best;
}

int count(const std::string& text, const std::string& word) {
    int n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

// A launcher at (0, -1) (a reset puts it on the field's middle) whose waypoints climb straight up into an
// ad brick at (0, 3): the third waypoint, (0, 4) in the launcher's space, is the brick's centre.
class StagedShowField : public ::testing::Test {
protected:
    static constexpr Vec2 kLauncherAt{0, -1};

    void SetUp() override {
        world = test::makeWorld();
        level = world->createNode("level")->addComponent<Level>();
        Node* templates = world->createNode("templates");
        // Switched off as a whole: the ball and the line beneath it are there to be copied, not to
        // play.
        templates->setActive(false);

        field = world->createNode("field")->addComponent<boxesScript>();
        Node* cell = field->node()->createChild("cell");
        cell->setLocalPosition({0, 3, 0});
        Node* brickNode = cell->createChild("adBrick");
        brickNode->addComponent<BoxCollider2D>(Vec2{1, 1});
        brickNode->addComponent<Rigidbody2D>(BodyType::Static);
        brick = brickNode->addComponent<adBoxScript>();
        Node* line = templates->createChild("explosionLine");
        line->tag = "explosive";
        brick->explosiveTemplate = line;

        Node* burstNode = world->createNode("burst");
        burstParticles = burstNode->addComponent<ParticleSystem>();
        // Left silent at the start, so that isPlaying() later shows the brick set it off.
        burstParticles->playOnAwake = false;
        burstParticles->bursts = {{0.0f, 10}};
        brick->adParticle = burstParticles;

        Node* main = world->createNode("launcher");
        main->setLocalPosition({kLauncherAt.x, kLauncherAt.y, 0});
        Node* container = world->createNode("balls");
        container->setLocalPosition(main->localPosition());
        shoot = main->addComponent<ShootSc>();
        shoot->balls = container;
        shoot->ballTemplates = {waypointBall(templates)};
        // Given in the launcher's space: with the launcher at (0, -1) they are (0, 1), (0, 2) and
        // (0, 3) in the world.
        shoot->Waypoints3 = {{0, 2, 0}, {0, 3, 0}, {0, 4, 0}};
    }

    // Makes a ball that can follow waypoints: adBallscript is what sets it apart from the plain
    // ball in the last test. The halo has to be the first child, since haloAlpha() reads child(0).
    Node* waypointBall(Node* holder) {
        Node* b = holder->createChild("waypointBall");
        b->tag = "ball";
        b->layer = 2;
        b->addComponent<SpriteRenderer>();
        b->createChild("halo")->addComponent<SpriteRenderer>();
        b->addComponent<Rigidbody2D>(BodyType::Dynamic);
        b->addComponent<CircleCollider2D>(0.1f);
        b->addComponent<adBallscript>();
        return b;
    }

    /// A fresh pool of `balls` at the launch point, the brick at `health`, the first frame run.
    void ready(int balls, int health) {
        // Health and count go in before the reset, which makes the pool from ballshootCount; the
        // step then runs the first frame, so a test launches from a field already under way.
        brick->health = health;
        shoot->ballshootCount = balls;
        shoot->resetShootSc();
        world->step();
    }
    Node* ball(int i) const { return shoot->ballList[static_cast<size_t>(i)].get(); }
    std::vector<bool> switchedOn() const {
        std::vector<bool> on;
        for (const NodeRef& r : shoot->ballList) on.push_back(r->activeSelf());
        return on;
    }
    static float alpha(Node* b) { return b->getComponent<SpriteRenderer>()->color.a; }
    static float haloAlpha(Node* b) { return b->child(0)->getComponent<SpriteRenderer>()->color.a; }

    std::unique_ptr<World> world;
    Level* level = nullptr;
    boxesScript* field = nullptr;
    adBoxScript* brick = nullptr;
    ParticleSystem* burstParticles = nullptr;
    ShootSc* shoot = nullptr;
};

TEST_F(StagedShowField, AWaypointBallRunsItsWaypointsInOrderATenthOfASecondEachWithNoPushAndNoSpeedUp) {
    // Waypoints beside the brick's column: nothing swallows the ball.
    shoot->Waypoints3 = {{-1, 1, 0}, {-1, 3, 0}, {-3, 3, 0}};
    ready(2, 50);
    // Aimed right although the waypoints lie to the left: the path, not the direction, has to
    // steer the ball.
    shoot->launchBalls2({1, 0});
    Node* first = ball(0);
    EXPECT_EQ(switchedOn(), (std::vector<bool>{true, false})) << "one ball now, the next 0.1 s later";
    EXPECT_FALSE(shoot->canShoot);
    // The waypoints in world space, after the launch point: every frame finds the ball on that path, never
    // further back along it than the frame before.
    const std::vector<Vec2> path{kLauncherAt, {-1, 0}, {-1, 2}, {-3, 2}};
    // Starting at 0 makes the -1 of a ball off the path fail the comparison as well.
    float along = 0;
    int arrived = 0;
    for (int frame = 1; frame <= 30; ++frame) {
        world->step();
        const float now = progressAlong(path, first->position().xy());
        ASSERT_GE(now, along) << "frame " << frame << ": off the path or back along it";
        along = now;
        // Three segments make 3.0 the end of the path, less a little for float error. Only the
        // first frame there is kept; 3 * 0.1 s at 60 frames a second is frame 18.
        if (!arrived && now >= 3.0f - 1e-4f) arrived = frame;
        EXPECT_EQ(first->getComponent<Rigidbody2D>()->velocity(), (Vec2{0, 0})) << "frame " << frame;
        if (frame == 6) {
            EXPECT_TRUE(ball(1)->activeSelf());
        }
    }
    EXPECT_NEAR(arrived, 18, 1) << "three waypoints, 0.1 s each";
    EXPECT_NEAR(first->position().x, -3, 1e-4f) << "it stays on the last waypoint";
    EXPECT_NEAR(first->position().y, 2, 1e-4f);
    world->step(12 * 60);
    EXPECT_EQ(world->time.timeScale, 1.0f) << "a waypoint launch never speeds the game up";
    EXPECT_EQ(brick->health, 50);
}

TEST_F(StagedShowField, TheShowEndsWithTheBurstTheBrickGoneAndTheBallsItDidNotSwallowFaded) {
    int scored = 0, linesFired = 0;
    field->signals.brickBroken.connect(level, [&](Node*) { ++scored; });
    field->signals.explosionLineFired.connect(level, [&](Node*) { ++linesFired; });
    brick->isExplosive = true;  // an ad brick fires no lines even so
    // Five balls against a health of 3: three use it up and two are left over to be stopped and
    // faded.
    ready(5, 3);
    ASSERT_EQ(brick->explosiveLines.size(), 1u);
    test::LogCapture log;
    shoot->launchBalls2({0, 1});
    int healthSeen = brick->health;
    bool brickGoneFirst = false;
    // A lambda lets the loop end early with an answer. Its checks are EXPECT because a fatal
    // ASSERT needs a function returning void, and this one returns bool.
    ASSERT_TRUE([&] {
        for (int frame = 0; frame < 120; ++frame) {
            world->step();
            EXPECT_LE(brick->health, healthSeen) << "one point a ball";
            EXPECT_GE(brick->health, healthSeen - 1) << "one point a ball";
            healthSeen = brick->health;
            if (!brick->node()->activeSelf()) return brickGoneFirst = true;
        }
        return false;
    }()) << "the waypoints lead into the brick";
    EXPECT_TRUE(brickGoneFirst);
    EXPECT_EQ(brick->health, 0);
    // The third ball leaves at 0.2 s and meets the brick on its third leg, after 0.4 s. By then
    // the fifth ball has been let go too, which is why both spare balls are switched on.
    EXPECT_EQ(switchedOn(), (std::vector<bool>{false, false, false, true, true}))
        << "the three that hit it are swallowed; the other two stay where they were stopped";
    EXPECT_TRUE(burstParticles->isPlaying());
    EXPECT_EQ(burstParticles->node()->position().xy(), brick->node()->position().xy()) << "it bursts where it stood";
    EXPECT_EQ(scored, 0) << "no points, no destroyed list, no win check";
    EXPECT_EQ(linesFired, 0);
    EXPECT_FALSE(brick->explosiveLines[0]->activeSelf());
    EXPECT_TRUE(field->destroyedBoxes.empty());
    EXPECT_EQ(count(log.text(), "stopping"), 5) << "one for each ball of the volley";

    // The move under way ends on its waypoint; no further one starts.
    world->step(7);
    // A leg lasts 0.1 s, or six frames, so the seven just run finish it; from here both positions
    // must hold exactly.
    const Vec3 fourth = ball(3)->position(), fifth = ball(4)->position();
    world->step(30);
    EXPECT_EQ(ball(3)->position(), fourth);
    EXPECT_EQ(ball(4)->position(), fifth);
    EXPECT_LT(fourth.y, 2.5f) << "stopped short of the brick";
    EXPECT_GT(alpha(ball(3)), 0.0f) << "fading over a second";
    // This step brings it to 67 frames since the burst, past the 60 of a one-second fade; at 37
    // the ball was still partly visible.
    world->step(30);
    for (int i : {3, 4}) {
        EXPECT_EQ(alpha(ball(i)), 0.0f) << "ball " << i;
        EXPECT_EQ(haloAlpha(ball(i)), 0.0f) << "ball " << i << "'s halo fades with it";
    }
}

TEST_F(StagedShowField, AnExplosionBurstsTheAdBrickAtOnceAndCountsTheHealthItTookBeyondOneHit) {
    ready(3, 7);
    shoot->launchBalls2({0, 1});
    // Three frames are 0.05 s: the first ball is still on its first leg, so the brick has all 7 of
    // its health when the explosion comes.
    world->step(3);
    brick->getExplosiveHit();
    // 7 less the one point of an ordinary hit.
    EXPECT_EQ(world->prefs().getInt("dealDamage"), 6);
    EXPECT_FALSE(brick->node()->activeSelf());
    EXPECT_TRUE(burstParticles->isPlaying());
    // Long enough for the one-second fade, and for the third ball, due at 0.2 s, to be released.
    world->step(70);
    EXPECT_EQ(alpha(ball(0)), 0.0f) << "the waypoint balls are stopped and faded";
    // The launch goes on releasing the volley, but a stopped ball takes no waypoint: it stays unseen where it
    // was let go.
    EXPECT_TRUE(ball(2)->activeSelf());
    EXPECT_EQ(ball(2)->position().xy(), kLauncherAt);
    EXPECT_EQ(alpha(ball(2)), 0.0f);
}

TEST_F(StagedShowField, ALaunchThatCannotGoLeavesThePoolAtTheLaunchPointSwitchedOff) {
    struct Case {
        const char* name;
        bool canShoot;
        bool ordinaryBalls;
        const char* logged;
    };
    // One case is refused by canShoot, the other because the balls carry ballScript instead of
    // adBallscript.
    for (const Case& c : {Case{"a volley under way", false, false, ""},
                          Case{"a pool of balls that only fly", true, true, "not a waypoint ball"}}) {
        SCOPED_TRACE(c.name);
        if (c.ordinaryBalls) {
            Node* plain = world->createNode("plainBall");
            plain->tag = "ball";
            plain->addComponent<Rigidbody2D>(BodyType::Dynamic);
            plain->addComponent<CircleCollider2D>(0.1f);
            plain->addComponent<ballScript>();
            plain->setActive(false);
            shoot->ballTemplates = {plain};
        }
        ready(3, 5);
        // Set after ready(), so that neither the reset nor the first frame can change it before
        // the launch; the template, by contrast, has to be in place before the pool is made.
        shoot->canShoot = c.canShoot;
        test::LogCapture log;
        shoot->launchBalls2({0, 1});
        world->step(60);
        EXPECT_EQ(switchedOn(), (std::vector<bool>{false, false, false}));
        EXPECT_EQ(brick->health, 5);
        if (*c.logged) {
            EXPECT_EQ(count(log.text(), c.logged), 3);
        }
        for (int i = 0; i < 3; ++i) EXPECT_EQ(ball(i)->position().xy(), kLauncherAt);
    }
}

}  // namespace
}  // namespace nv
