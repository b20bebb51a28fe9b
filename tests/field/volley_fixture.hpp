#pragma once
// The real game scene, headless, with helpers that touch the screen the way a
// player does: at a given aim angle from the launch point, or on an interface
// button. Angles are degrees from straight up, positive to the left.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/camera.hpp"
#include "engine/core/circle_collider_2d.hpp"
#include "engine/core/rigidbody_2d.hpp"
#include "engine/gfx/button.hpp"
#include "field/aiming.hpp"
#include "field/ball_script.hpp"
#include "field/bottomwall_sc.hpp"
#include "field/shoot_sc.hpp"
#include "game/game_controller.hpp"
#include "game/playtest_seed.hpp"
#include "game_world.hpp"

namespace nv::test {

/// Three rows of bricks of health 3 to 5 with a plus tile, the lowest row half way up the field,
/// so the band above the floor is clear; three balls. Played instead of the level file's level,
/// which designers change.
inline constexpr const char* kVolleyField =
    "9,0,2,5,0,0,2,5,2,4,2,5,0,0,2,5,0,0,0,0,0,0,0,0,5,3,5,3,5,3,0,0,0,0,0,0,0,0,2,3,0,0,0,0,2,3,0,0,0,0,2,3,0,0,"
    "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,3";

class VolleyTest : public ::testing::Test {
protected:
    void open(int width = 1080, int height = 1920) {
        PlaytestSeed::set(kVolleyField);
        g = makeGameWorld({.activeLevel = 3, .width = width, .height = height});
        PlaytestSeed::clear();
        shoot = ShootSc::instance;
        aim = Aiming::instance;
        gc = GameController::instance;
        ASSERT_NE(shoot, nullptr);
        ASSERT_NE(aim, nullptr);
        ASSERT_NE(gc, nullptr);
        floor = shoot->bottomwallsc;
        ASSERT_NE(floor, nullptr);
        ASSERT_TRUE(shoot->canShoot);
        ASSERT_FALSE(gc->isgameend());
    }

    void SetUp() override { open(); }

    World& w() { return *g.world; }
    Camera& cam() { return *w().mainCamera; }
    Node* field() { return gc->node()->parent(); }
    float fieldScale() { return field()->localScale().x; }
    Vec2 launchPoint() { return aim->node()->position().xy(); }
    Vec2 toScreen(Vec2 world) { return cam().worldToScreenPoint({world.x, world.y, 0}).xy(); }
    Vec2 toWorld(Vec2 screen) { return cam().screenToWorldPoint({screen.x, screen.y, 0}).xy(); }
    /// A world point of the play field's local coordinates (the field's root sits at the origin).
    Vec2 fieldPoint(Vec2 local) { return field()->transformPoint({local.x, local.y, 0}).xy(); }

    static Vec2 direction(float angleLeft) {
        const float a = angleLeft * kPi / 180.0f;
        return {-std::sin(a), std::cos(a)};
    }
    /// The screen point `distance` world units from the launch point at `angleLeft`.
    Vec2 aimPoint(float angleLeft, float distance = 40) {
        return toScreen(launchPoint() + direction(angleLeft) * distance);
    }

    /// Steps frames, noting which pooled balls have flown and where each was last hidden.
    void step(int frames = 1) {
        for (int f = 0; f < frames; ++f) {
            w().step(1);
            for (size_t i = 0; i < shoot->ballList.size(); ++i) {
                Node* b = shoot->ballList[i].get();
                if (!b) continue;
                if (watch_.size() <= i) watch_.resize(i + 1);
                BallWatch& bw = watch_[i];
                if (b->activeSelf()) {
                    bw.flew = true;
                    bw.lastSeen = b->position().xy();
                } else if (bw.wasActive) {
                    bw.hiddenAt = bw.lastSeen;
                }
                bw.wasActive = b->activeSelf();
            }
        }
    }
    /// Forgets what step() noted, before a new volley.
    void forgetFlights() { watch_.clear(); }
    /// Pooled balls seen flying since the last forgetFlights().
    int flownCount() const {
        int n = 0;
        for (const BallWatch& bw : watch_) n += bw.flew ? 1 : 0;
        return n;
    }
    /// Where ball i was in the last frame it was shown.
    Vec2 hiddenAt(int i) const { return watch_.at(static_cast<size_t>(i)).hiddenAt; }

    void touch(Vec2 screen, TouchPhase phase, int finger = 0) {
        w().input.pushTouch(finger, screen, phase);
        step(1);
    }
    /// Puts a finger down at `screen`, holds it for a few frames and lifts it there.
    void tap(Vec2 screen, int holdFrames = 3) {
        touch(screen, TouchPhase::Began);
        for (int i = 0; i < holdFrames; ++i) touch(screen, TouchPhase::Stationary);
        touch(screen, TouchPhase::Ended);
    }
    void pressButton(Button* b) {
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->node()->activeInHierarchy());
        tap(b->node()->position().xy(), 1);
    }

    /// Gives the player n balls for the coming volleys, as the level data would.
    void setBalls(int n) {
        shoot->ballshootCount = n;
        shoot->ballcount = n;
        shoot->yenitoplarEkle();
    }

    std::vector<Node*> flying() {
        std::vector<Node*> out;
        for (const NodeRef& r : shoot->ballList)
            if (Node* b = r.get(); b && b->activeSelf()) out.push_back(b);
        return out;
    }
    Node* ball(int i) { return shoot->ballList.at(static_cast<size_t>(i)).get(); }

    /// Sets a ball flying from a field point with a velocity in world units per second.
    void throwBall(Node* b, Vec2 localPoint, Vec2 velocity) {
        b->setPosition({fieldPoint(localPoint).x, fieldPoint(localPoint).y, 0});
        b->getComponent<Rigidbody2D>()->setVelocity(velocity);
    }

    float ballWorldRadius() {
        Node* b = ball(0);
        const Vec3 s = b->lossyScale();
        return b->getComponent<CircleCollider2D>()->radius() * std::max(std::fabs(s.x), std::fabs(s.y));
    }

    /// Steps until `done` holds or `maxFrames` have run; true when it held.
    template <class F>
    bool stepUntil(F done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            step(1);
        }
        return done();
    }

    struct BallWatch {
        bool flew = false;
        bool wasActive = false;
        Vec2 lastSeen{};
        Vec2 hiddenAt{};
    };
    std::vector<BallWatch> watch_;

    GameWorld g;
    ShootSc* shoot = nullptr;
    Aiming* aim = nullptr;
    GameController* gc = nullptr;
    bottomwallSc* floor = nullptr;
};

}  // namespace nv::test
