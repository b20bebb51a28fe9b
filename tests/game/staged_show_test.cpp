// The staged show's scene as it is built: its path really leads into the ad
// brick, the show ends with the burst, and it plays again from the start.
#include <gtest/gtest.h>

#include <memory>

#include "app_world.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/particle_system.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "field/ad_box_script.hpp"
#include "field/shoot_sc.hpp"
#include "game/staged_show.hpp"

namespace nv {
namespace {

constexpr int kShowScene = 6;

struct Pool {
    int off = 0, shownOn = 0, fadedOn = 0;
};

// Sorts the launcher's balls into three states that exclude each other, so the counts add up to
// ballcount. Being switched off is asked first, so such a ball counts as off whatever its alpha.
Pool poolNow() {
    Pool p;
    for (int i = 0; i < ShootSc::instance->ballcount; ++i) {
        Node* b = ShootSc::instance->ballList[static_cast<size_t>(i)].get();
        if (!b->activeSelf())
            ++p.off;
        else if (b->getComponent<SpriteRenderer>()->color.a == 0)
            ++p.fadedOn;
        else
            ++p.shownOn;
    }
    return p;
}

TEST(StagedShow, ItsBallsRunIntoTheAdBrickWhichBurstsAndTheShowPlaysAgain) {
    auto a = test::makeAppWorld({.firstScene = kShowScene, .settleFrames = 1});
    StagedShow* show = StagedShow::instance;
    ASSERT_NE(show, nullptr);
    ASSERT_NE(ShootSc::instance, nullptr);
    const int health = show->brickHealth;
    ASSERT_LT(health, show->ballCount) << "some balls are left over to fade";
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        // Kept for the whole round, so that the last wait can tell the next show's brick from this
        // one.
        const NodeRef brick(show->adBrick());
        ASSERT_TRUE(brick);
        auto* ad = brick->getComponent<adBoxScript>();
        EXPECT_EQ(ad->health, health);
        EXPECT_EQ(poolNow().off, show->ballCount) << "the pool waits at the launch point";
        ASSERT_TRUE(a.stepUntil([&] { return !brick->activeSelf(); }, 10 * 60)) << "the path misses the brick";
        EXPECT_EQ(ad->health, 0) << "it went by its balls, not by running out of time";
        EXPECT_TRUE(show->burst->isPlaying());
        // Gives the balls left over time to stop and fade before they are counted.
        a->step(90);
        // The counter is not reset between shows, so it equals the round.
        EXPECT_EQ(show->showsEnded, round);
        const Pool p = poolNow();
        EXPECT_EQ(p.off, health) << "one ball swallowed for each point";
        EXPECT_EQ(p.fadedOn, show->ballCount - health) << "every other ball stopped and faded out";
        EXPECT_EQ(p.shownOn, 0);
        // A missing brick keeps the wait going as well; the next round needs a new one at full
        // health.
        ASSERT_TRUE(a.stepUntil([&] { return show->adBrick() && show->adBrick() != brick.get(); }, 3 * 60));
    }
}

}  // namespace
}  // namespace nv
