/*
 * Drives the game controller through level changes and endless restarts and counts how often it
 * asks for an interstitial. The fixture swaps the showInterstitial hook for a counter that can
 * also throw. Each test makes its world first and installs the counter after it, sets the prefs
 * and isRVWatched that the decision reads, and then checks the count and, where it matters, the
 * state left behind.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/world.hpp"
#include "game/game_controller.hpp"
#include "game_world.hpp"
#include "services/ads_hooks.hpp"

namespace nv {
namespace {

// Counts the interstitials the game asks for; the hooks are put back as they were.
class InterstitialDecision : public ::testing::Test {
protected:
    void SetUp() override { saved_ = AdsHooks::current(); }
    // After the world is made: its ads manager installs hooks of its own.
    void countInterstitials() {
        // The count goes up before the throw, so an ad that fails still counts as asked for.
        AdsHooks::current().showInterstitial = [this] {
            ++shown_;
            if (throws_) throw std::runtime_error("ad network down");
        };
    }
    // The counting hook captures this fixture, so it must be gone before the fixture is destroyed.
    void TearDown() override { AdsHooks::current() = saved_; }

    AdsHooks saved_;
    int shown_ = 0;
    bool throws_ = false;
};

TEST_F(InterstitialDecision, LevelChangesFollowRemoveAdsTheUnlockedLevelsAndTheAlternatingFlag) {
    // A rewarded ad is spent only where an interstitial was otherwise due: at level 10 with flag 1
    // it clears isRVWatched and the flag stays 1, while at level 24 with flag 0 the flag is armed
    // and isRVWatched stays true.
    const struct {
        const char* what;
        int removeAds, level, flag;
        bool rvWatched;
        bool shown;
        int flagAfter;
        bool rvAfter;
    } cases[] = {
        {"ads removed", 1, 30, 1, false, false, 1, false},
        {"five levels or fewer", 0, 5, 1, false, false, 1, false},
        {"level 25: always", 0, 25, 0, false, true, 0, false},
        {"level 25 after a rewarded ad", 0, 25, 0, true, false, 0, false},
        {"level 10, flag 0: skip and arm", 0, 10, 0, false, false, 1, false},
        {"level 10, flag 1: show and disarm", 0, 10, 1, false, true, 0, false},
        {"level 10, flag 1, rewarded ad: skip, stay armed", 0, 10, 1, true, false, 1, false},
        {"level 6, flag 1", 0, 6, 1, false, true, 0, false},
        {"level 24, flag 0", 0, 24, 0, true, false, 1, true},
    };
    auto g = test::makeGameWorld({.settleFrames = 2});
    countInterstitials();
    GameController& gc = *GameController::instance;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g->prefs().setInt("RemoveAds", c.removeAds);
        g->prefs().setInt("level", c.level);
        g->prefs().setInt("reklamcikar", c.flag);
        gc.isRVWatched = c.rvWatched;
        shown_ = 0;
        gc.reklamCikar();
        EXPECT_EQ(shown_, c.shown ? 1 : 0);
        EXPECT_EQ(g->prefs().getInt("reklamcikar"), c.flagAfter);
        EXPECT_EQ(gc.isRVWatched, c.rvAfter);
    }
}

TEST_F(InterstitialDecision, EverySecondLevelChangeShowsOneBetweenLevelsSixAndTwentyFour) {
    auto g = test::makeGameWorld({.settleFrames = 2});
    countInterstitials();
    g->prefs().setInt("level", 10);
    // The flag flips at each change, so four changes show two whether it starts at 0 (skip, show,
    // skip, show) or at 1.
    for (int change = 1; change <= 4; ++change) GameController::instance->nextLevel();
    EXPECT_EQ(shown_, 2);
    EXPECT_EQ(g->prefs().getInt("activeLevel"), 4);
}

TEST_F(InterstitialDecision, AFailingAdIsIgnored) {
    auto g = test::makeGameWorld({.settleFrames = 2});
    countInterstitials();
    g->prefs().setInt("level", 30);
    throws_ = true;
    EXPECT_NO_THROW(GameController::instance->reklamCikar());
    EXPECT_EQ(shown_, 1);
}

TEST_F(InterstitialDecision, AnEndlessRestartShowsOneUnlessARewardedAdPaidOrAdsAreRemoved) {
    auto g = test::makeGameWorld({.activeLevel = -1, .settleFrames = 2});
    countInterstitials();
    GameController& gc = *GameController::instance;
    gc.restartLevel();
    EXPECT_EQ(shown_, 1);
    // The restarts share one world and one count, which stays at 1: the second spends the rewarded
    // ad, the third is stopped by RemoveAds.
    gc.isRVWatched = true;
    gc.restartLevel();
    EXPECT_EQ(shown_, 1);
    EXPECT_FALSE(gc.isRVWatched);
    g->prefs().setInt("RemoveAds", 1);
    gc.restartLevel();
    EXPECT_EQ(shown_, 1);
    EXPECT_EQ(gc.currentLine, 1) << "a restart is a new run";
}

}  // namespace
}  // namespace nv
