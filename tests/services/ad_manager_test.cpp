/*
 * Plays ads inside the game's scenes and checks what they pay, when they may appear and when they
 * stay away. A request goes through AdManager or AppOpenAdManager, the ad appears on the house ad
 * screen of the AdsCanvas, stepped frames run it to its end, and its reward shows up in prefs, the
 * ball count or a registered payer. The managers, GameController and LevelManager are reached
 * through static instances, so a world has to be built before they are used. Wall-clock rules are
 * tested by setting the world's clock, frame-based ones by stepping.
 */
#include <gtest/gtest.h>

#include <string>

#include <optional>
#include <utility>
#include "app_world.hpp"
#include "economy/level_manager.hpp"
#include "engine/core/node.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/audio_clips.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/text.hpp"
#include "field/shoot_sc.hpp"
#include "game/game_controller.hpp"
#include "game_world.hpp"
#include "screens/house_ad_view.hpp"
#include "sdk/ad_network_sdk.hpp"
#include "sdk/house_ad_screen.hpp"
#include "sdk/local_ad_mediation.hpp"
#include "sdk/local_consent.hpp"
#include "services/ad_manager.hpp"
#include "services/app_open_ad_manager.hpp"
#include "services/reward_payers.hpp"
#include "temp_dir.hpp"

namespace nv {
namespace {

// Frames for a whole video at 60 a second, plus 10 so that the end is surely passed.
constexpr int kVideoFrames = static_cast<int>(LocalAdMediation::kVideoSeconds * 60) + 10;

// Finds the screen through the view in the scene, so tests act on the one the game's ads appear
// on.
HouseAdScreen& houseAds(World& w) {
    Scene* ads = w.scenes().getSceneByBuildIndex(3);
    EXPECT_NE(ads, nullptr);
    return *ads->root()->findInChildren("AdsCanvas", true)->getComponent<HouseAdView>()->screen;
}

class AdRewards : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(AdManager::instance, nullptr);
        ASSERT_NE(GameController::instance, nullptr);
        // Ten minutes before the hour, so a cooldown of twenty minutes has to carry into the hour:
        // 12:50 becomes 13:10.
        g->clock.set(DateTime{2026, 3, 1, 12, 50, 0});
    }
    AdManager& ads() { return *AdManager::instance; }
    GameController& game() { return *GameController::instance; }
    int coins() { return g->prefs().getInt("coin"); }
    /// Asks for `kind` and lets the video play to its end.
    void watch(const std::string& kind) {
        ads().showRewardedAd(kind);
        ASSERT_TRUE(houseAds(*g).current().has_value()) << "no video shown for " << kind;
        g->step(kVideoFrames);
        ASSERT_FALSE(houseAds(*g).current().has_value());
    }

    test::GameWorld g = test::makeGameWorld({.activeLevel = 2});
};

TEST_F(AdRewards, CoinsForAVideoPayTheCountOnceAndStartTheTwentyMinuteCooldown) {
    ads().setCoinCount(50);
    const int before = coins();
    watch("getCoin");
    EXPECT_EQ(coins(), before + 50);
    const int ends[6] = {2026, 3, 1, 13, 10, 0};
    const char* keys[6] = {"year", "month", "day", "hour", "minute", "second"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(g->prefs().getInt(keys[i]), ends[i]) << keys[i];
    EXPECT_TRUE(game().isRVWatched);
    EXPECT_EQ(ads().reward, "");

    // Paid once: the next video with nothing pending pays nothing.
    game().isRVWatched = false;
    ads().ShowMediationRewardedVideo();
    g->step(kVideoFrames);
    EXPECT_EQ(coins(), before + 50);
    // Watching raises this flag, paying does not: it was cleared before a video that added no
    // coins and is set again.
    EXPECT_TRUE(game().isRVWatched);
}

TEST_F(AdRewards, CoinsInALevelPayTwentyWhateverTheCountAndStartNoCooldown) {
    // The count of 70 is set so that using it by mistake would show; this kind pays kInLevelCoins.
    ads().setCoinCount(70);
    const int before = coins();
    watch("getCoinInLevel");
    EXPECT_EQ(coins(), before + AdManager::kInLevelCoins);
    EXPECT_EQ(g->prefs().getInt("year"), 0);
}

TEST_F(AdRewards, FiftyBallsArePaidOnceIntoTheComingVolley) {
    ShootSc& shoot = *ShootSc::instance;
    const int before = shoot.ballcount;
    watch("addBalls");
    EXPECT_EQ(shoot.ballcount, before + GameController::kAdBalls);
    // A video with an empty kind would expose a leftover request by paying the balls again.
    watch("");
    EXPECT_EQ(shoot.ballcount, before + GameController::kAdBalls);
}

TEST_F(AdRewards, TheWheelAndGiftKindsGoToWhoeverPaysThemExactlyOnce) {
    int spins = 0, keys = 0;
    // Its address alone identifies the payers; they capture locals by reference, so forget must
    // run before the test ends.
    const int owner = 0;
    RewardPayers::add("OneMoreChance", &owner, [&] { ++spins; });
    RewardPayers::add("ThreeMoreBox", &owner, [&] { ++keys; });
    watch("OneMoreChance");
    watch("ThreeMoreBox");
    watch("");
    RewardPayers::forget(&owner);
    EXPECT_EQ(spins, 1);
    EXPECT_EQ(keys, 1);
}

TEST_F(AdRewards, AVideoLeftEarlyPaysNothingAndSparesNoInterstitial) {
    ads().setCoinCount(50);
    const int before = coins();
    ads().showRewardedAd("getCoin");
    g->step(60);
    houseAds(*g).close();
    // Running on for a full video length would catch a payment that came late, after the early
    // close.
    g->step(kVideoFrames);
    EXPECT_EQ(coins(), before);
    EXPECT_EQ(g->prefs().getInt("year"), 0);
    EXPECT_FALSE(game().isRVWatched);
    EXPECT_EQ(ads().reward, "");
}

TEST_F(AdRewards, NoVideoAvailableShowsNothingAndKeepsTheRequestForTheNextVideo) {
    ads().showRewardedAd("addBalls");
    ASSERT_TRUE(houseAds(*g).current().has_value());
    // While one plays no other can start; the newer request replaces the pending kind.
    EXPECT_FALSE(ads().mediation->isRewardedVideoAvailable());
    const int before = ShootSc::instance->ballcount;
    ads().showRewardedAd("getCoinInLevel");
    const int coinsBefore = coins();
    // The kind is looked up when the video ends, so the one started for addBalls pays the in-level
    // coins.
    g->step(kVideoFrames);
    EXPECT_EQ(ShootSc::instance->ballcount, before);
    EXPECT_EQ(coins(), coinsBefore + AdManager::kInLevelCoins);
}

TEST_F(AdRewards, InterstitialsNeverCutIntoAVolleyOrFollowTheLastWithinAMinute) {
    auto shown = [&] {
        const bool up = houseAds(*g).current().has_value();
        if (up) houseAds(*g).close();
        return up;
    };
    ads().LoadMediationInteristitial();
    game().setLevelState(LevelState::VolleyInFlight);
    ads().ShowMediationInteristitial();
    EXPECT_FALSE(shown()) << "during a volley";
    game().setLevelState(LevelState::Aiming);
    // The attempt refused during the volley must not count as the last interstitial, or this one
    // would be held back too.
    ads().ShowMediationInteristitial();
    EXPECT_TRUE(shown());
    g->step(2);
    ads().ShowMediationInteristitial();
    EXPECT_FALSE(shown()) << "within a minute of the last";
    // A full spacing on top of the 2 frames already stepped; the second ad then appears though the
    // test asked for a load just once.
    g->step(static_cast<int>(AdManager::kInterstitialSpacing * 60));
    ads().ShowMediationInteristitial();
    EXPECT_TRUE(shown()) << "a minute later";
}

TEST(AdButtons, DimToAThirdAndStopWhileNoVideoIsAvailableAndComeBackWithOne) {
    auto g =
        test::makeGameWorld({.activeLevel = 2, .ads = AdSetting{.mode = AdSetting::Mode::After, .afterSeconds = 3}});
    Node* offer = nullptr;
    for (const auto& s : g->scenes().scenes())
        if (!offer) offer = s->root()->findInChildren("clearForVideo", true);
    ASSERT_NE(offer, nullptr);
    Button* button = offer->getComponent<Button>();
    Text* text = offer->findInChildren("text", true)->getComponent<Text>();
    const float fullAlpha = 1.0f;
    GameController::instance->gameOver();
    g->step(90);  // the lose panel has faded in
    EXPECT_FALSE(button->interactable());
    EXPECT_FLOAT_EQ(text->color.a, 0.3f);
    // 90 frames were 1.5 seconds, and with these 120 it is 3.5, past the 3 second delay.
    g->step(2 * 60);
    EXPECT_TRUE(button->interactable());
    EXPECT_FLOAT_EQ(text->color.a, fullAlpha);
}

}  // namespace
}  // namespace nv

namespace nv {
namespace {

class AppOpenAds : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(AppOpenAdManager::instance, nullptr);
        // Set before the load, because the ad's age is measured from the clock at loading.
        g->clock.set(DateTime{2026, 3, 1, 12, 0, 0});
        appOpen().LoadAppOpenAd();
        ASSERT_TRUE(appOpen().IsAdAvailable());
    }
    AppOpenAdManager& appOpen() { return *AppOpenAdManager::instance; }
    /// The player leaves the app and comes back; true when an app-open ad covers the screen.
    bool comeBack() {
        g->setApplicationPaused(true);
        g->step();
        g->setApplicationPaused(false);
        g->step();
        const bool shown = houseAds(*g).current().has_value();
        if (shown) houseAds(*g).close();
        g->step();
        return shown;
    }

    test::GameWorld g = test::makeGameWorld({.activeLevel = 2});
};

TEST_F(AppOpenAds, AReturnShowsTheHeldAdAndTheNextReturnShowsTheOneLoadedAfterIt) {
    EXPECT_TRUE(comeBack());
    // Nothing here loads a second ad, so the manager has to do it by itself once the first has
    // been shown.
    EXPECT_TRUE(comeBack());
}

TEST_F(AppOpenAds, AnAdLoadedFourHoursAgoIsNotShown) {
    g->clock.advance(AppOpenAdManager::kAdLifetimeSeconds - 1);
    EXPECT_TRUE(appOpen().IsAdAvailable());
    // The limit is exclusive: at lifetime minus one second the ad still counts, at the full
    // lifetime it has expired.
    g->clock.advance(1);
    EXPECT_FALSE(appOpen().IsAdAvailable());
    EXPECT_FALSE(comeBack());
}

TEST_F(AppOpenAds, TheReturnAfterARewardedVideoIsSkippedOnceAndTheFlagWaitsWhileNoAdIsHeld) {
    AdManager::instance->showRewardedAd("");
    g->step(kVideoFrames);
    // A finished video leaves this flag up; the next return uses it up instead of showing the ad,
    // and the one after shows it.
    EXPECT_TRUE(appOpen().isShowingAd);
    EXPECT_FALSE(comeBack()) << "the video sent the player away";
    EXPECT_FALSE(appOpen().isShowingAd);
    EXPECT_TRUE(comeBack());

    appOpen().isShowingAd = true;
    // With no ad held the return ends without clearing the flag, so the skip is not used up.
    appOpen().network->destroyAppOpenAd();
    EXPECT_FALSE(comeBack());
    EXPECT_TRUE(appOpen().isShowingAd) << "kept for a return on which an ad is held";
}

}  // namespace
}  // namespace nv

namespace nv {
namespace {

TEST(Consent, TheFormIsShownOnceAndItsAnswerIsKeptAcrossRestarts) {
    test::TempDir data;
    // Each run builds a new world on the same data folder, so the stored answer is what links the
    // two, as in a restart.
    auto run = [&](bool answer) {
        World w;
        w.dataFolder = data.path().string();
        w.screen = {1080, 1920};
        AudioClips::load();
        registerScenes(w, SceneOptions{.ads = AdSetting{}, .headless = false});
        w.scenes().loadScene(2);
        w.step(5);
        HouseAdView* view =
            w.scenes().getSceneByBuildIndex(3)->root()->findInChildren("AdsCanvas", true)->getComponent<HouseAdView>();
        const bool shown = view->consent->formShown();
        EXPECT_EQ(view->consentRoot->activeSelf(), shown);
        if (shown) view->consentAnswered(answer);
        w.step(2);
        EXPECT_FALSE(view->consentRoot->activeSelf());
        return std::pair{shown, view->consent->storedAnswer()};
    };
    const auto first = run(true);
    EXPECT_TRUE(first.first);
    EXPECT_EQ(first.second, std::optional<bool>(true));
    // Offers false as the answer, but the form stays hidden, so consentAnswered is not called and
    // the true of the first run remains.
    const auto second = run(false);
    EXPECT_FALSE(second.first) << "answered once";
    EXPECT_EQ(second.second, std::optional<bool>(true));
}

}  // namespace
}  // namespace nv

namespace nv {
namespace {

TEST(Banner, SitsBelowThePowerUpBarHidesOnRequestAndGoesForGoodOnceAdsAreRemoved) {
    auto g = test::makeGameWorld({.activeLevel = 2});
    HouseAdView* view =
        g->scenes().getSceneByBuildIndex(3)->root()->findInChildren("AdsCanvas", true)->getComponent<HouseAdView>();
    Node* banner = view->bannerRoot.get();
    ASSERT_TRUE(banner->activeSelf());
    for (const char* name : {"Powerups", "inFlightPanel", "altbutonlar"}) {
        Node* n = nullptr;
        for (const auto& s : g->scenes().scenes())
            if (!n) n = s->root()->findInChildren(name, true);
        ASSERT_NE(n, nullptr) << name;
        const Rect bar = RectTransform::of(n)->worldRect();
        const Rect strip = RectTransform::of(banner)->worldRect();
        // A rect's y is its lower edge here, so the bar has to start at or above the strip's top.
        EXPECT_GE(bar.y, strip.y + strip.h) << name << " is not covered";
    }
    AdManager::instance->hideBanner();
    g->step();
    EXPECT_FALSE(banner->activeSelf());
    AdManager::instance->showBanner();
    g->step();
    EXPECT_TRUE(banner->activeSelf());
    // Changing the pref is enough: the banner goes at the next step without a call to AdManager,
    // and showBanner no longer brings it back.
    g->prefs().setInt("RemoveAds", 1);
    g->step();
    EXPECT_FALSE(banner->activeSelf());
    AdManager::instance->showBanner();
    g->step();
    EXPECT_FALSE(banner->activeSelf());
}

}  // namespace
}  // namespace nv

namespace nv {
namespace {

Button* levelButton(int shownNumber) {
    // Slots in levels may be null, and a button is recognised by the number shown on its second
    // child.
    for (Button* b : LevelManager::instance->levels)
        if (b && b->node()->child(1)->getComponent<Text>()->text() == std::to_string(shownNumber)) return b;
    return nullptr;
}

Node* bannerOf(const test::AppWorld& a) {
    Node* canvas = a.find("AdsCanvas");
    return canvas ? canvas->getComponent<HouseAdView>()->bannerRoot.get() : nullptr;
}

TEST(Banner, IsHiddenWhileTheGameSceneLoadsAndBackOnceItIsIn) {
    auto a = test::makeAppWorld({.prefs = {{"level", 13}}});
    ASSERT_EQ(a.scenes(), std::vector<std::string>{"menu"});
    const NodeRef banner(bannerOf(a));
    ASSERT_TRUE(banner);
    ASSERT_TRUE(a.stepUntil([&] { return banner->activeSelf(); }, 120)) << "the menu shows the banner";
    // A NodeRef turns false once its node is destroyed, which is how the end of loading is seen
    // below.
    const NodeRef loading(a.find("LoadingScreen"));
    ASSERT_TRUE(loading);
    a.press(levelButton(5)->node());
    int loadingFrames = 0, bannerWhileLoading = 0;
    ASSERT_TRUE(a.stepUntil([&] {
        if (loading && loading->activeInHierarchy()) {
            ++loadingFrames;
            if (banner->activeSelf()) ++bannerWhileLoading;
        }
        return !loading && a.scenes() == std::vector<std::string>{"game"};
    }));
    // Proves the loading screen was up for more than one frame; otherwise the zero below would
    // hold without a test.
    EXPECT_GT(loadingFrames, 1);
    EXPECT_EQ(bannerWhileLoading, 0) << "no banner over the loading screen";
    a->step(2);
    EXPECT_TRUE(banner->activeSelf()) << "back with the game";
}

TEST(Banner, NeverShowsForAPlayerWhoRemovedAdsBeforeThisStartThroughTheBootMenuAndGame) {
    // One settle frame hands the world over early, so the start of the boot can be watched for a
    // banner.
    auto a = test::makeAppWorld({.prefs = {{"level", 13}, {"RemoveAds", 1}}, .settleFrames = 1});
    const NodeRef banner(bannerOf(a));
    ASSERT_TRUE(banner);
    int shown = banner->activeSelf() ? 1 : 0;
    auto watch = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            a->step();
            if (banner->activeSelf()) ++shown;
        }
    };
    watch(1);
    ASSERT_TRUE(a.stepUntil([&] { return a.scenes() == std::vector<std::string>{"menu"}; }, 600));
    watch(60);
    a.press(levelButton(5)->node());
    ASSERT_TRUE(a.stepUntil([&] {
        // Counted here because stepUntil, not watch, runs the frames of this change of scene.
        if (banner->activeSelf()) ++shown;
        return a.scenes() == std::vector<std::string>{"game"};
    }));
    watch(120);
    EXPECT_EQ(shown, 0);
}

}  // namespace
}  // namespace nv
