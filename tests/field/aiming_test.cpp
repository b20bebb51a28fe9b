// Aiming against the real game scene: where a touch aims, when it is no aim at
// all, what the preview shows, and that a release launches along the preview.
#include <cmath>
#include <optional>
#include <string>

#include "engine/gfx/tiled_sprite.hpp"
#include "field/plus_script.hpp"
#include "volley_fixture.hpp"

namespace nv {
namespace {

using test::VolleyTest;

float degreesOf(Vec2 v) { return std::atan2(-v.x, v.y) * 180.0f / kPi; }

class Aim : public VolleyTest {
protected:
    bool previewShown() {
        return aim->aimParent->activeSelf() && aim->newParent->activeSelf() && aim->maxBall->activeSelf();
    }
    bool previewHidden() {
        return !aim->aimParent->activeSelf() && !aim->newParent->activeSelf() && !aim->maxBall->activeSelf();
    }
    /// The direction of the first ball one step after a release, or nothing when no ball left.
    std::optional<Vec2> launchedDirection() {
        step(2);
        if (flownCount() == 0) return std::nullopt;
        const Vec2 v = ball(0)->getComponent<Rigidbody2D>()->velocity();
        return v.normalized();
    }
};

TEST_F(Aim, StraightUpIsAngleZeroAndAimsAtTheTouch) {
    const Vec2 at = aimPoint(0, 60);
    touch(at, TouchPhase::Began);
    touch(at, TouchPhase::Stationary);
    EXPECT_FLOAT_EQ(aim->angle, 0);
    EXPECT_TRUE(aim->touching);
    EXPECT_FLOAT_EQ(aim->directLaser.x, aim->relativePos.x);
    EXPECT_FLOAT_EQ(aim->directLaser.y, aim->relativePos.y);
    EXPECT_NEAR(aim->relativePos.y, 60, 0.2f);
    EXPECT_TRUE(previewShown());
}

struct AngleCase {
    const char* name;
    float touchAngle;  // positive to the left of straight up
    float aimAngle;    // the signed angle aiming settles on
    bool launches;
};
void PrintTo(const AngleCase& c, std::ostream* os) { *os << c.name; }

const AngleCase kAngles[] = {
    {"Left30", 30, 30, true},
    {"Right30", -30, -30, true},
    {"Left88ClampsTo85", 88, 85, true},
    {"Right88ClampsTo85", -88, -85, true},
    {"Right92ClampsTo85", -92, -85, true},
    {"Right95IsNoAim", -95, -85, false},
    {"Left95IsNoAim", 95, 85, false},
};

class AimAngle : public Aim, public ::testing::WithParamInterface<AngleCase> {};

TEST_P(AimAngle, ClampsAndLaunchesAlongTheAim) {
    const AngleCase& c = GetParam();
    const Vec2 at = aimPoint(c.touchAngle, 40);
    touch(at, TouchPhase::Began);
    touch(at, TouchPhase::Stationary);
    EXPECT_NEAR(aim->angle, c.aimAngle, 0.05f);
    EXPECT_EQ(aim->touching, c.launches);
    EXPECT_EQ(previewShown(), c.launches);
    if (!c.launches) {
        EXPECT_TRUE(previewHidden());
    }
    touch(at, TouchPhase::Ended);
    const auto dir = launchedDirection();
    ASSERT_EQ(dir.has_value(), c.launches);
    EXPECT_EQ(shoot->canShoot, !c.launches);
    if (dir) {
        EXPECT_NEAR(degreesOf(*dir), c.aimAngle, 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(Field, AimAngle, ::testing::ValuesIn(kAngles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Aim, AboveTheTopLineIsNoAim) {
    const float T = aim->ustCizgi->position().y;
    const Vec2 at = toScreen({launchPoint().x + 5, T + 3});
    touch(at, TouchPhase::Began);
    touch(at, TouchPhase::Stationary);
    EXPECT_FALSE(aim->touching);
    EXPECT_TRUE(previewHidden());
    touch(at, TouchPhase::Ended);
    EXPECT_FALSE(launchedDirection());
    EXPECT_TRUE(shoot->canShoot);
}

TEST_F(Aim, BelowTheLowerLimitIsNoAim) {
    const float B = aim->altCizgi->position().y;
    ASSERT_LT(B, 0);
    const Vec2 below = toScreen({launchPoint().x - 30, B + B / 7 - 2});
    touch(below, TouchPhase::Began);
    touch(below, TouchPhase::Stationary);
    const float angleBefore = aim->angle;
    EXPECT_FALSE(aim->touching);
    touch(below, TouchPhase::Ended);
    EXPECT_FALSE(launchedDirection());
    EXPECT_FLOAT_EQ(aim->angle, angleBefore);

    // Between the two lower limits the values follow the finger but the preview stays hidden.
    const Vec2 band = toScreen({launchPoint().x - 30, B + B / 8.5f});
    touch(band, TouchPhase::Began);
    touch(band, TouchPhase::Stationary);
    EXPECT_FLOAT_EQ(aim->angle, 85);
    EXPECT_FALSE(aim->touching);
    EXPECT_TRUE(previewHidden());
    touch(band, TouchPhase::Ended);
    EXPECT_FALSE(launchedDirection());
    EXPECT_TRUE(shoot->canShoot);
}

TEST_F(Aim, OnlyTheFirstFingerAims) {
    const Vec2 first = aimPoint(20);
    const Vec2 second = aimPoint(-50);
    touch(first, TouchPhase::Began);
    touch(second, TouchPhase::Began, 1);
    touch(second, TouchPhase::Moved, 1);
    EXPECT_NEAR(aim->angle, 20, 0.05f);
    touch(second, TouchPhase::Ended, 1);
    EXPECT_EQ(flownCount(), 0);
    touch(first, TouchPhase::Ended);
    const auto dir = launchedDirection();
    ASSERT_TRUE(dir);
    EXPECT_NEAR(degreesOf(*dir), 20, 0.05f);
}

TEST_F(Aim, ASecondFingerInsideDoesNotAimForAFirstOutside) {
    const Vec2 outside = toScreen({launchPoint().x, aim->ustCizgi->position().y + 5});
    touch(outside, TouchPhase::Began);
    touch(aimPoint(10), TouchPhase::Began, 1);
    touch(aimPoint(10), TouchPhase::Stationary, 1);
    EXPECT_FALSE(aim->touching);
    touch(aimPoint(10), TouchPhase::Ended, 1);
    touch(outside, TouchPhase::Ended);
    EXPECT_FALSE(launchedDirection());
}

struct HeldCase {
    const char* name;
    bool paused;  // else the game is over
};
void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class AimHeld : public Aim, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(AimHeld, TouchesDoNothing) {
    const Vec2 at = aimPoint(40);
    if (GetParam().paused)
        w().time.timeScale = 0;
    else
        gc->setLevelState(LevelState::Lost);
    touch(at, TouchPhase::Began);
    touch(at, TouchPhase::Stationary);
    EXPECT_FLOAT_EQ(aim->angle, 0);
    EXPECT_FALSE(aim->touching);
    EXPECT_TRUE(previewHidden());
    touch(at, TouchPhase::Ended);
    step(3);
    EXPECT_EQ(flownCount(), 0);
    EXPECT_TRUE(shoot->canShoot);
    EXPECT_TRUE(flying().empty());
}

INSTANTIATE_TEST_SUITE_P(Field, AimHeld, ::testing::Values(HeldCase{"Paused", true}, HeldCase{"GameOver", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Aim, ThePreviewLooksPastTiles) {
    plusScript* plus = w().findObjectOfType<plusScript>();
    ASSERT_NE(plus, nullptr) << "the field has a plus tile";
    // Into the clear band above the floor, straight up from the launcher.
    const Vec2 at = fieldPoint({aim->node()->localPosition().x, -2.6f});
    plus->node()->setPosition({at.x, at.y, 0});
    step(1);
    const Vec2 finger = aimPoint(0, 30);
    touch(finger, TouchPhase::Began);
    touch(finger, TouchPhase::Stationary);
    ASSERT_TRUE(aim->hit);
    EXPECT_GT(aim->hit->distance, (at - launchPoint()).length()) << "ends beyond the tile, on a brick or a wall";
}

// Records a ball's first solid contact.
class FirstContact : public BehaviourOf<FirstContact> {
public:
    std::optional<Vec2> point;
    void onCollisionEnter(const Collision& c) override {
        if (!point) point = c.point;
    }
};

struct ScreenCase {
    int width, height;
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class AimPreview : public Aim, public ::testing::WithParamInterface<ScreenCase> {
protected:
    void SetUp() override { open(GetParam().width, GetParam().height); }
};

TEST_P(AimPreview, CastsTheBallsOwnCircle) {
    EXPECT_NEAR(aim->castRadius(), ballWorldRadius(), 1e-4f);
    EXPECT_NEAR(aim->maxBall->lossyScale().x * 0.1f, ballWorldRadius(), 1e-4f) << "ghost drawn at the ball's size";
}

TEST_P(AimPreview, TheLineEndsAtTheGhostWhereTheBallWillTouch) {
    const Vec2 at = aimPoint(14, 50);
    touch(at, TouchPhase::Began);
    for (int i = 0; i < 3; ++i) touch(at, TouchPhase::Stationary);
    ASSERT_TRUE(aim->hit);
    const Vec2 ghost = aim->maxBall->position().xy();
    EXPECT_NEAR(ghost.x, aim->hit->centroid.x, 1e-3f);
    EXPECT_NEAR(ghost.y, aim->hit->centroid.y, 1e-3f);

    // The dotted line runs from the launch point towards the ghost and stops within one dot of it.
    auto* dots = aim->dotTilling;
    const float dot = dots->tileHeight() * dots->node()->lossyScale().y;
    const float length = static_cast<float>(dots->tileCount()) * dot;
    const Vec2 lineEnd = launchPoint() + dots->node()->up() * length;
    const float toGhost = (ghost - launchPoint()).length();
    EXPECT_LE(length, toGhost + 1e-3f);
    EXPECT_LT((ghost - lineEnd).length(), dot + 1e-3f);
    EXPECT_NEAR(degreesOf(dots->node()->up()), 14, 0.05f);

    // The bounce mark sits on the ghost and points along the mirror of the aim about the contact normal.
    const Vec2 d = direction(14);
    const Vec2 n = aim->hit->normal;
    const Vec2 mirrored = (d - n * (2 * d.dot(n))).normalized();
    EXPECT_NEAR((aim->newParent->position().xy() - ghost).length(), 0, 1e-3f);
    EXPECT_NEAR(aim->newParent->up().dot(mirrored), 1, 1e-4f);

    touch(at, TouchPhase::Ended);
    auto* rec = ball(0)->addComponent<FirstContact>();
    ASSERT_TRUE(stepUntil([&] { return rec->point.has_value(); }, 120));
    EXPECT_NEAR(rec->point->x, aim->hit->point.x, 0.05f);
    EXPECT_NEAR(rec->point->y, aim->hit->point.y, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Field, AimPreview,
                         ::testing::Values(ScreenCase{1080, 1920}, ScreenCase{1440, 3120}, ScreenCase{1536, 2048}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace nv
