// The game controller's helpers for a running volley: the panel switch, the
// gathering of balls and the main ball's glow, in the real game scene.
#include "engine/core/world.hpp"
#include "engine/gfx/animation.hpp"
#include "volley_fixture.hpp"

namespace nv {
namespace {

using test::VolleyTest;

// Launches short volleys in the real scene, then calls the controller or presses its recall button
// and steps frames until the balls settle. Results are read from node state: which panel is
// active, where a ball was hidden, whether its halo is lit. Each volley needs its ball count set
// before the tap, and enough steps after it for the balls to leave.
class Gathering : public VolleyTest {
protected:
    Node* inFlightPanel() { return gc->downButton->node()->parent(); }
};

TEST_F(Gathering, ThePanelSwitchShowsExactlyOneOfTheTwo) {
    // Both directions are switched, so the result does not hang on which panel the scene opens
    // with.
    gc->showAltPanel(false);
    EXPECT_FALSE(gc->Powerups->activeSelf());
    EXPECT_TRUE(inFlightPanel()->activeSelf());
    gc->showAltPanel(true);
    EXPECT_TRUE(gc->Powerups->activeSelf());
    EXPECT_FALSE(inFlightPanel()->activeSelf());
}

TEST_F(Gathering, ABallDestroyedMeanwhileIsSkipped) {
    setBalls(2);
    tap(aimPoint(0), 1);
    step(6);
    ASSERT_EQ(flying().size(), 2u);
    auto* kept = ball(0)->getComponent<ballScript>();
    auto* gone = ball(1)->getComponent<ballScript>();
    const Vec2 home = launchPoint();
    gc->toplariCekStart({kept, gone}, {0, 0}, false, home);
    // Destroyed only after the gathering has been handed both balls, so it meets the loss midway
    // and must still bring the other one home.
    w().destroy(ball(1));
    step(2);
    ASSERT_EQ(shoot->ballList[1].get(), nullptr);
    ASSERT_TRUE(stepUntil([&] { return !kept->node()->activeSelf(); }, 60));
    EXPECT_NEAR(hiddenAt(0).x, home.x, 1e-3f);
    EXPECT_NEAR(hiddenAt(0).y, home.y, 1e-3f);
    EXPECT_TRUE(kept->getComponent<Rigidbody2D>()->isKinematic());
}

TEST_F(Gathering, RecalledBallsFlyWithTheirHaloAgain) {
    setBalls(3);
    tap(aimPoint(0), 1);
    step(9);
    pressButton(gc->downButton);
    ASSERT_TRUE(stepUntil([&] { return shoot->canShoot; }, 120));
    // Child 0 is the halo; it is still off once aiming is back, so the next launch has to relight
    // it.
    EXPECT_FALSE(ball(0)->child(0)->activeSelf()) << "the recall dims the ball";
    tap(aimPoint(0), 1);
    step(9);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(ball(i)->child(0)->activeSelf()) << "ball " << i;
}

TEST_F(Gathering, TheGlowEffectPulsesTheMainBallsGlow) {
    ASSERT_NE(gc->mainBallGlowAnimation, nullptr);
    Node* glow = aim->node()->find("glow");
    ASSERT_NE(glow, nullptr);
    const float rest = glow->localScale().x;
    const Vec3 aimScale = aim->aimParent->localScale();
    gc->mainBallGlowEffect(3);
    // Sampled twice: swollen after 15 steps, back at rest after 45.
    step(15);
    EXPECT_GT(glow->localScale().x, rest * 1.2f);
    EXPECT_FLOAT_EQ(aim->aimParent->localScale().x, aimScale.x) << "the aim line keeps its size";
    step(30);
    EXPECT_NEAR(glow->localScale().x, rest, 1e-3f);
}

}  // namespace
}  // namespace nv
