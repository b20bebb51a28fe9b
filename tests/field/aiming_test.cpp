// Aiming against the real game scene: where a touch aims, when it is no aim at
// all, what the preview shows, and that a release launches along the preview.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/box_collider_2d.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/gfx/tiled_sprite.hpp"
#include "field/boxes_script.hpp"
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
    // Near enough that a finger even 95 degrees out stays over the floor line, inside the field.
    const Vec2 at = aimPoint(c.touchAngle, 20);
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

TEST_F(Aim, TheAimingAreaEndsAtTheFloorLine) {
    const float B = aim->altCizgi->position().y;
    // Just under the floor line, over the buttons: nothing follows the finger and nothing launches.
    const Vec2 below = toScreen({launchPoint().x - 30, B - 1});
    const Vec3 aimBefore = aim->directLaser;
    touch(below, TouchPhase::Began);
    touch(below, TouchPhase::Stationary);
    EXPECT_EQ(aim->directLaser, aimBefore);
    EXPECT_FALSE(aim->touching);
    EXPECT_TRUE(previewHidden());
    touch(below, TouchPhase::Ended);
    EXPECT_FALSE(launchedDirection());

    // Just over it, low beside the launch point: an aim, clamped to 85 degrees.
    const Vec2 above = toScreen({launchPoint().x - 30, B + 1});
    touch(above, TouchPhase::Began);
    touch(above, TouchPhase::Stationary);
    EXPECT_FLOAT_EQ(aim->angle, 85);
    EXPECT_TRUE(aim->touching);
    touch(above, TouchPhase::Ended);
    const auto dir = launchedDirection();
    ASSERT_TRUE(dir);
    EXPECT_NEAR(degreesOf(*dir), 85, 0.05f);
}

// A drag from a button into the field, and a tap on the top edge of the buttons under the field.
TEST_F(Aim, AFingerThatWentDownOnAControlNeverAims) {
    const std::vector<Node*> controls = {gc->geriAlButton->node(), gc->getBallsWithAd.get()};
    auto topEdge = [&](Node* control) {
        const Rect r = RectTransform::of(control)->worldRect();
        const Vec2 edge{r.x + r.w * 0.5f, r.y + r.h - 2};
        // From the far side of the field the button lies within the aim's reach of 93 degrees.
        const float side = toWorld(edge).x > launchPoint().x ? -2.7f : 2.7f;
        shoot->node()->setLocalPosition({side, shoot->node()->localPosition().y, 0});
        return edge;
    };
    for (Node* control : controls) {
        SCOPED_TRACE(control->name);
        ASSERT_TRUE(control->activeInHierarchy());
        const Vec2 edge = topEdge(control);
        touch(edge, TouchPhase::Began);
        touch(aimPoint(20), TouchPhase::Moved);
        touch(aimPoint(20), TouchPhase::Stationary);
        EXPECT_FALSE(aim->touching);
        EXPECT_TRUE(previewHidden());
        touch(aimPoint(20), TouchPhase::Ended);
        EXPECT_FALSE(launchedDirection()) << "dragged from it into the field";
    }
    // Last, as a press of a live button may open its feature over the field.
    for (Node* control : controls) {
        SCOPED_TRACE(control->name);
        ASSERT_TRUE(control->activeInHierarchy());
        const Vec2 edge = topEdge(control);
        touch(edge, TouchPhase::Began);
        touch(edge, TouchPhase::Stationary);
        touch(edge, TouchPhase::Ended);
        EXPECT_FALSE(launchedDirection()) << "a tap on its top edge";
    }
}

TEST_F(Aim, AFingerHeldOnRecallUntilTheVolleyEndsDoesNotLaunchTheNext) {
    setBalls(2);
    tap(aimPoint(10), 1);
    ASSERT_TRUE(stepUntil([&] { return gc->downButton->node()->activeInHierarchy(); }, 10));
    const Rect r = RectTransform::of(gc->downButton->node())->worldRect();
    touch({r.x + r.w * 0.5f, r.y + r.h * 0.5f}, TouchPhase::Began);
    step(6);
    for (Node* b : flying()) throwBall(b, {0, aim->altCizgi->localPosition().y + 0.3f}, {0, -240});
    ASSERT_TRUE(stepUntil([&] { return shoot->canShoot; }, 120)) << "the balls came home with the finger still down";
    forgetFlights();
    touch(aimPoint(-30), TouchPhase::Moved);
    touch(aimPoint(-30), TouchPhase::Ended);
    EXPECT_FALSE(launchedDirection());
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

TEST_F(Aim, ThePreviewEndsAtALauncherTileAndMarksIt) {
    // A launcher tile in the clear band straight above the launch point, under the bricks.
    Node* cell = gc->BoxesGO->createChild("5");
    cell->setLocalPosition({aim->node()->localPosition().x, -2.6f, 0});
    gc->createBox(7, 0, cell);
    ASSERT_EQ(cell->childCount(), 1);
    Node* tile = cell->child(0);
    step(2);
    const Vec2 finger = aimPoint(0, 30);
    touch(finger, TouchPhase::Began);
    touch(finger, TouchPhase::Stationary);
    ASSERT_TRUE(aim->hit);
    ASSERT_NE(aim->hit->collider, nullptr);
    EXPECT_EQ(aim->hit->collider->node(), tile);
    // The ghost stands where a ball first reaches into the tile.
    const float reach = tile->getComponent<BoxCollider2D>()->size().y * 0.5f * tile->lossyScale().y;
    EXPECT_NEAR(aim->maxBall->position().y, tile->position().y - reach - ballWorldRadius(), 1e-2f);
    EXPECT_NEAR(aim->maxBall->position().x, tile->position().x, 1e-2f);
    EXPECT_LE(aim->dotTilling->size.y * aim->dotTilling->node()->lossyScale().y,
              aim->maxBall->position().y - launchPoint().y + 1e-3f);
    ASSERT_TRUE(aim->launcherMark->activeSelf()) << "the tile is marked";
    EXPECT_NEAR((aim->launcherMark->position().xy() - tile->position().xy()).length(), 0, 1e-3f);
    EXPECT_FALSE(aim->newParent->activeSelf()) << "no bounce to show: the tile throws the ball at random";
    EXPECT_TRUE(aim->maxBall->activeSelf());

    // Aimed past it, the preview is as ever.
    touch(aimPoint(30, 30), TouchPhase::Moved);
    EXPECT_FALSE(aim->launcherMark->activeSelf());
    EXPECT_TRUE(previewShown());
    touch(aimPoint(30, 30), TouchPhase::Ended);
    EXPECT_FALSE(aim->launcherMark->activeSelf());
}

TEST_F(Aim, ThePreviewFollowsAMovingFingerInTheSameFrame) {
    touch(aimPoint(-40, 30), TouchPhase::Began);
    for (const float a : {-25.0f, -10.0f, 5.0f, 20.0f, 35.0f}) {
        SCOPED_TRACE(a);
        touch(aimPoint(a, 30), TouchPhase::Moved);
        const Vec2 ghost = aim->maxBall->position().xy();
        const Vec2 bounce = aim->newParent->up();
        const float line = aim->dotTilling->size.y;
        // Held still, the preview stays where it already is.
        touch(aimPoint(a, 30), TouchPhase::Stationary);
        touch(aimPoint(a, 30), TouchPhase::Stationary);
        EXPECT_NEAR((aim->maxBall->position().xy() - ghost).length(), 0, 1e-3f);
        EXPECT_NEAR(aim->newParent->up().dot(bounce), 1, 1e-5f);
        EXPECT_FLOAT_EQ(aim->dotTilling->size.y, line);
    }
    // Released in the frame after a move: the first ball touches where the ghost was drawn then.
    touch(aimPoint(-15, 30), TouchPhase::Moved);
    const Vec2 ghost = aim->maxBall->position().xy();
    touch(aimPoint(-15, 30), TouchPhase::Ended);
    step(1);
    ASSERT_GT(flownCount(), 0);
    Node* first = ball(0);
    const Vec2 start = launchPoint();
    const Vec2 v0 = first->getComponent<Rigidbody2D>()->velocity().normalized();
    ASSERT_TRUE(
        stepUntil([&] { return first->getComponent<Rigidbody2D>()->velocity().normalized().dot(v0) < 0.999f; }, 120));
    // Its centre passed through the ghost on its way out.
    const Vec2 along = start + v0 * (ghost - start).dot(v0);
    EXPECT_NEAR((along - ghost).length(), 0, 0.05f);
    EXPECT_NEAR(degreesOf(ghost - start), -15, 0.1f);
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
