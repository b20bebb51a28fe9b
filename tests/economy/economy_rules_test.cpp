// The economy's behaviours in the real menu scene: grants, cooldown timers,
// the wheel, the gift and the ball rolls.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app_world.hpp"
#include "economy/ball_market_functions.hpp"
#include "economy/cark_script.hpp"
#include "economy/countdown_script.hpp"
#include "economy/gift_script.hpp"
#include "economy/market_script.hpp"
#include "economy/wheel_table.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/text.hpp"
#include "sdk/local_ad_mediation.hpp"
#include "services/ad_manager.hpp"
#include "services/pref_keys.hpp"

namespace nv {
namespace {

// The menu scene with level 3 added to the given prefs, so callers pass just what their test is
// about.
test::AppWorld menu(std::vector<std::pair<std::string, int>> prefs = {}) {
    prefs.emplace_back(key::level, 3);
    return test::makeAppWorld({.firstScene = 1, .prefs = prefs});
}

// The balance as the counter shows it, which lags behind the saved one while a grant's icons fly.
std::string coinLabel(const test::AppWorld& app) {
    return app.find("coins")->find("value")->getComponent<Text>()->text();
}

// The flying icons are direct children of the counter; inactive ones of the same name are not
// counted.
int flyingCopies(const test::AppWorld& app, const char* icon) {
    int n = 0;
    for (const auto& c : app.find("coins")->children())
        if (c->name == icon && c->activeSelf()) ++n;
    return n;
}

// Real seconds on the device clock and the run's frames together.
void pass(test::AppWorld& app, int seconds) {
    // Both have to move together: the cooldown follows the device clock, but a jump of that clock
    // is told apart by the time the run itself has taken. One second is one clock tick and 60
    // frames.
    for (int i = 0; i < seconds; ++i) {
        app->clock.advance(1);
        app->step(60);
    }
}

TEST(Shop, StartingCoinsComeOncePerInstall) {
    auto app = menu();
    EXPECT_EQ(app->prefs().getInt(key::coin), 200);
    EXPECT_EQ(app->prefs().getInt(key::startCoin), 1);
    EXPECT_EQ(app->prefs().getInt(key::buyBall(0)), 1);
    // Loading the menu again runs its start a second time; the startCoin mark saved by the first
    // keeps the 200 coins from being added again.
    app->scenes().loadScene(1);
    app->step(30);
    EXPECT_EQ(app->prefs().getInt(key::coin), 200) << "a second start adds nothing";
    EXPECT_EQ(coinLabel(app), "200");
}

TEST(Shop, AGrantWritesTheBalanceFirstFliesItsCopiesAndCountsUpAfter) {
    const struct {
        int count;
        const char* key;
        const char* icon;
        int copies;
    } cases[] = {{3, key::coin, "coin", 3},
                 {250, key::coin, "coin", 5},
                 {4, key::coin, "coin", 5},
                 {10, key::coin, "coin", 5},
                 {1, key::alttanSilStock, "clear_row", 1},
                 {0, key::coin, "coin", 0}};
    // Up to three items fly one copy each, and from four up it is five copies whatever the count:
    // 4, 10 and 250 all give 5. Nothing flies for a grant of zero.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " " + c.key);
        // With startCoin already set no starting coins come, so the balance and its label begin at
        // exactly 100.
        auto app = menu({{key::startCoin, 1}, {key::coin, 100}});
        const int before = app->prefs().getInt(c.key);
        marketScript::instance->giveItems(c.count, c.key, app.find("shopButton"));
        EXPECT_EQ(app->prefs().getInt(c.key), before + c.count) << "written before the animation";
        app->step(2);
        EXPECT_EQ(flyingCopies(app, c.icon), c.copies);
        EXPECT_EQ(coinLabel(app), "100") << "the texts wait for the copies";
        // The label catches up with the saved balance once the last animation has ended. For the
        // stock case it stays at 100, as no coins were granted.
        ASSERT_TRUE(app.stepUntil([] { return marketScript::instance->animationsRunning() == 0; }, 200));
        EXPECT_EQ(flyingCopies(app, c.icon), 0);
        EXPECT_EQ(coinLabel(app), std::to_string(app->prefs().getInt(key::coin)));
    }
}

TEST(Shop, PacksGrantTheirCoinsAndStocks) {
    const struct {
        void (marketScript::*give)(NodeRef);
        int coins, stock;
    } cases[] = {{&marketScript::giveCasualPack, 750, 5}, {&marketScript::giveProfessionalPack, 2000, 25}};
    for (const auto& c : cases) {
        // No starting coins and no balance, so what is saved afterwards is the pack's content
        // alone.
        auto app = menu({{key::startCoin, 1}});
        (marketScript::instance->*c.give)(NodeRef(app.find("casualPack")));
        EXPECT_EQ(app->prefs().getInt(key::coin), c.coins);
        for (const char* k : {key::alttanSilStock, key::patlayanTopStock, key::sekenTopStock, key::moreBallsStock})
            EXPECT_EQ(app->prefs().getInt(k), c.stock) << k;
        // These packs leave the starter pack's own mark unset.
        EXPECT_EQ(app->prefs().getInt(key::starterPack), 0);
    }
}

TEST(CooldownTimer, AClockMovedBackByADayNeitherGrantsEarlyNorLocksLonger) {
    auto app = menu();
    app->clock.set({2026, 6, 1, 12, 0, 0});
    app.press(app.find("shopButton"));
    app->step(30);
    Node* free = app.find("getCoinFree");
    app.press(free);
    // Taken at 12:00:00 the coins are due at 12:40:00, so a minute later 39 minutes are left.
    pass(app, 60);
    Text* time = free->find("time")->getComponent<Text>();
    EXPECT_EQ(time->text(), "0:39:00");
    // The same time of day, one day earlier. Trusting the clock alone would make the wait a day
    // and 39 minutes; two more seconds must instead bring it to 38:58.
    app->clock.set({2026, 5, 31, 12, 1, 0});
    pass(app, 2);
    EXPECT_FALSE(free->getComponent<Button>()->interactable()) << "not granted early";
    EXPECT_EQ(time->text(), "0:38:58") << "the wait goes on as real time says";
    // The end is stored again where real time puts it, so a restart keeps the same wait.
    const DateTime end{app->prefs().getInt("year_free"),   app->prefs().getInt("month_free"),
                       app->prefs().getInt("day_free"),    app->prefs().getInt("hour_free"),
                       app->prefs().getInt("minute_free"), app->prefs().getInt("second_free")};
    // At 12:01:02 on 31 May the stored end should be about 12:40:00 that same day, 2338 seconds
    // ahead. The tolerance allows for the part of a second lost when it is stored in whole
    // seconds.
    EXPECT_NEAR(static_cast<double>(end.secondsSince(app->clock.now())), 38 * 60 + 58, 1.5);
}

TEST(CooldownTimer, AnEndPassedWhileClosedOrBrokenIsReadyAtOnce) {
    const struct {
        const char* what;
        int year, month, day;
    } cases[] = {{"passed", 2026, 5, 1}, {"broken", 2026, 2, 30}, {"far ahead", 2027, 6, 1}};
    // An end in May is over by 1 June, 30 February does not exist, and a year ahead is more than a
    // 40-minute cooldown can leave. All three must let the player take the coins.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto app = test::makeAppWorld({.firstScene = 1,
                                       .prefs = {{key::level, 3},
                                                 {"year_free", c.year},
                                                 {"month_free", c.month},
                                                 {"day_free", c.day},
                                                 {"hour_free", 12}}});
        app->clock.set({2026, 6, 1, 12, 0, 0});
        app.press(app.find("shopButton"));
        app->step(10);
        EXPECT_TRUE(app.find("getCoinFree")->getComponent<Button>()->interactable());
    }
}

// Opens the wheel through its menu button with two stars, the price of one spin. The tests then
// turn it by button, by video or by direct call and use settle() to wait for the end of a spin.
struct Wheel : ::testing::Test {
    test::AppWorld app = menu({{key::starCoin, 2}});
    carkScript* cark = nullptr;
    void SetUp() override {
        // An hour before the year ends, so a cooldown of a day has to write the next year.
        app->clock.set({2026, 12, 31, 23, 0, 0});
        app.press(app.find("wheelButton"));
        app->step(20);
        cark = carkScript::instance;
        ASSERT_NE(cark, nullptr);
    }
    // Spinning is not allowed while the wheel turns, so the flag coming back marks the end. The
    // limit is 780 frames, 13 seconds at 60 a second.
    bool settle() {
        return app.stepUntil([&] { return cark->spinAllowed; }, 60 * 13);
    }
};

TEST_F(Wheel, ComesToRestOnTheDrawnSectorWithItsPrizeUnderThePointer) {
    for (int k = 0; k < WheelTable::kSectors; ++k) {
        SCOPED_TRACE(k);
        app->prefs().setInt(key::starCoin, 2);
        // Another starting angle for each sector, 5, 42, 79 and so on, so the resting place cannot
        // depend on where the wheel stood.
        cark->wheel->setLocalRotation(37.0f * static_cast<float>(k) + 5);
        const WheelPrize& prize = WheelTable::prizes()[static_cast<size_t>(k)];
        const int before = app->prefs().getInt(prize.key);
        // The middle of a sector 45 degrees wide: sector 2 spans 90 to 135 and is hit at 112.5.
        const float landing = 45.0f * static_cast<float>(k) + 22.5f;
        cark->spinTo(landing);
        ASSERT_TRUE(settle());
        EXPECT_NEAR(cark->angle(), landing, 1e-3f);
        EXPECT_EQ(WheelTable::sectorOf(cark->finalAngle), k);
        EXPECT_EQ(app->prefs().getInt(prize.key), before + prize.count);
        const Vec3 centre = cark->wheel->position();
        // The prize's real place is checked as well as the sector number, since the two could
        // disagree: it must be straight above the wheel's centre, where the pointer is.
        const Vec3 won = cark->odullerinParenti->child(k)->position();
        EXPECT_NEAR(won.x, centre.x, 1.0f) << "the drawn prize stands under the pointer";
        EXPECT_GT(won.y, centre.y);
        cark->controllButtons();
    }
}

TEST_F(Wheel, ASpinFromTwoStarsLeavesNoneAndStartsTheCooldown) {
    Button* spin = app.find("spinButton")->getComponent<Button>();
    ASSERT_TRUE(spin->interactable());
    app.press(spin->node());
    // The stars and the cooldown are settled at the press, before the wheel comes to rest: 24
    // hours from 23:00 on 31 December 2026 is 23:00 on 1 January 2027.
    EXPECT_EQ(app->prefs().getInt(key::starCoin), 0);
    EXPECT_EQ(app->prefs().getInt("year_wheel"), 2027);
    EXPECT_EQ(app->prefs().getInt("hour_wheel"), 23);
    ASSERT_TRUE(settle());
    EXPECT_FALSE(spin->node()->activeSelf()) << "the video offer takes the spin button's place";
    EXPECT_TRUE(app.find("oneMoreChance")->activeSelf());
    EXPECT_FALSE(app.find("oneMoreChance")->getComponent<Button>()->interactable()) << "no video without ads";
}

TEST_F(Wheel, TheVideoSpinLeavesTheStarsAndWritesNoCooldown) {
    app.press(app.find("spinButton"));
    ASSERT_TRUE(settle());
    const int year = app->prefs().getInt("year_wheel");
    // The first spin's cooldown is wiped so that a write by the second spin would show. The check
    // on `year` further down proves there was something to wipe.
    app->prefs().setInt("year_wheel", 0);
    // Called directly, without a video, to test the spin it pays for by itself.
    cark->payOneMoreChance();
    EXPECT_EQ(app->prefs().getInt(key::starCoin), 0);
    EXPECT_EQ(app->prefs().getInt(key::adcarkAlreadyGet), 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(app->prefs().getInt("year_wheel"), 0);
    EXPECT_NE(year, 0);
    EXPECT_FALSE(app.find("spinButton")->getComponent<Button>()->interactable()) << "one extra spin per visit";
}

TEST_F(Wheel, TheBackKeyCannotCloseTheWheelMidSpinAndTheSpinPaysItsPrize) {
    // The prize is drawn at random, so the coins and the four stocks are added up: whichever one
    // it lands in, the sum grows.
    const auto held = [&] {
        const Prefs& p = app->prefs();
        return p.getInt(key::coin) + p.getInt(key::alttanSilStock) + p.getInt(key::patlayanTopStock) +
               p.getInt(key::sekenTopStock) + p.getInt(key::moreBallsStock);
    };
    const int before = held();
    app.press(app.find("spinButton"));
    // One second in, the wheel is still turning when the back key comes.
    app->step(60);
    app->input.pushBack();
    app->step(2);
    EXPECT_TRUE(app.find("CarkScreen")->activeInHierarchy()) << "the close button is held back, so is the key";
    ASSERT_TRUE(settle());
    EXPECT_GT(held(), before) << "the drawn prize was paid";
    app->input.pushBack();
    app->step(2);
    EXPECT_FALSE(app.find("CarkScreen")->activeInHierarchy()) << "after the spin the key closes the wheel";
}

TEST_F(Wheel, AStarShortOfTheCostCannotSpin) {
    app->prefs().setInt(key::starCoin, 1);
    // The pref was changed behind the screen's back, so the count has to be read again before the
    // button can follow.
    cark->controllStarCount();
    app->step();
    EXPECT_FALSE(app.find("spinButton")->getComponent<Button>()->interactable());
    // The refusal does not rest on the grey button: calling the spin itself takes no star and
    // starts nothing.
    cark->spintheWheel();
    EXPECT_EQ(app->prefs().getInt(key::starCoin), 1);
    EXPECT_TRUE(cark->spinAllowed);
}

TEST(Gift, KeysOpenBoxesAndTheOfferComesAfterTheThirdButNotAfterTheNinth) {
    // The balance starts at zero, so all that is counted as paid below came out of the boxes.
    auto app = menu({{key::startCoin, 1}});
    GiftScript* gift = GiftScript::instance;
    ASSERT_NE(gift, nullptr);
    gift->openGiftNow();
    app->step(20);
    Text* keys = app.find("GiftScreen")->find("keys")->getComponent<Text>();
    EXPECT_EQ(keys->text(), "Select 3 Mystery Gift!");
    gift->opengift(0);
    EXPECT_EQ(keys->text(), "Select 2 Mystery Gift!");
    gift->opengift(0);
    EXPECT_EQ(gift->keyCount, 2) << "an opened box takes no second key";
    gift->opengift(1);
    gift->opengift(2);
    // A fourth box with no key left stays shut, so the opened count remains 3.
    gift->opengift(3);
    EXPECT_EQ(gift->keyCount, 0);
    EXPECT_EQ(gift->openedGiftCount, 3);
    Node* offer = gift->OpenAgainButton.get();
    // The keys are gone, but the offer waits until the last box has finished its opening.
    EXPECT_FALSE(offer->activeSelf());
    ASSERT_TRUE(app.stepUntil([&] { return gift->openingsRunning() == 0; }, 120));
    EXPECT_TRUE(offer->activeSelf());
    const int paid = app->prefs().getInt(key::coin) + app->prefs().getInt(key::alttanSilStock) +
                     app->prefs().getInt(key::patlayanTopStock) + app->prefs().getInt(key::sekenTopStock) +
                     app->prefs().getInt(key::moreBallsStock);
    // Three boxes with at least one item each, whatever the draw.
    EXPECT_GE(paid, 3) << "each box paid its prize";
    // Three keys each time: the first round opens boxes 3 to 5, the second 6 to 8, which makes
    // nine with the first three.
    for (int visit = 0; visit < 2; ++visit) {
        gift->giveThreeMoreChance();
        EXPECT_FALSE(offer->activeSelf());
        for (int b = 3 + 3 * visit; b < 6 + 3 * visit; ++b) gift->opengift(b);
        ASSERT_TRUE(app.stepUntil([&] { return gift->openingsRunning() == 0; }, 120));
    }
    EXPECT_EQ(gift->openedGiftCount, 9);
    EXPECT_FALSE(offer->activeSelf()) << "no offer with every box open";
}

// A rewarded video played to its end: the house ad counts down in real time and closes itself.
void watch(test::AppWorld& app, const std::string& kind) {
    ASSERT_NE(AdManager::instance, nullptr);
    AdManager::instance->showRewardedAd(kind);
    // The video's length in frames at 60 a second, and ten more for the close and the reward to go
    // through.
    app->step(static_cast<int>(LocalAdMediation::kVideoSeconds * 60) + 10);
}

TEST_F(Wheel, AVideoPaysTheExtraSpinThroughTheWheel) {
    app.press(app.find("spinButton"));
    ASSERT_TRUE(settle());
    watch(app, "OneMoreChance");
    // The video's reward has started the spin by itself, and it is still turning a few frames
    // later.
    EXPECT_FALSE(cark->spinAllowed) << "the extra spin turns";
    EXPECT_EQ(app->prefs().getInt(key::starCoin), 0) << "the video paid the stars it took";
    EXPECT_EQ(app->prefs().getInt(key::adcarkAlreadyGet), 1);
    ASSERT_TRUE(settle());
    EXPECT_FALSE(app.find("spinButton")->getComponent<Button>()->interactable());
}

TEST(Gift, AVideoPaysThreeMoreKeysAndCoinsForAVideoFlyIntoTheCounter) {
    auto app = menu({{key::startCoin, 1}, {key::coin, 100}});
    GiftScript* gift = GiftScript::instance;
    gift->openGiftNow();
    for (int b = 0; b < 3; ++b) gift->opengift(b);
    // Both kinds of animation have to be over, or a coin still flying from a box would satisfy the
    // check on running animations at the end.
    ASSERT_TRUE(app.stepUntil(
        [&] { return gift->openingsRunning() == 0 && marketScript::instance->animationsRunning() == 0; }, 200));
    watch(app, "ThreeMoreBox");
    EXPECT_EQ(gift->keyCount, 3);
    EXPECT_FALSE(gift->OpenAgainButton->activeSelf());

    const int coins = app->prefs().getInt(key::coin);
    // The amount has to be set before the video starts, as the reward is worked out from it at the
    // end.
    AdManager::instance->setCoinCount(50);
    watch(app, "getCoin");
    EXPECT_EQ(app->prefs().getInt(key::coin), coins + 50);
    EXPECT_GT(marketScript::instance->animationsRunning(), 0) << "the coins fly in like every grant";
}

struct Roll : ::testing::Test {
    // Opens the ball market with skins 0 to `owned` - 1 bought and exactly `coins` to spend; the
    // startCoin mark keeps the starting coins out.
    test::AppWorld open(int owned, int coins) {
        std::vector<std::pair<std::string, int>> prefs{{key::startCoin, 1}, {key::coin, coins}};
        for (int s = 0; s < owned; ++s) prefs.emplace_back(key::buyBall(s), 1);
        auto app = menu(prefs);
        app.press(app.find("ballsButton"));
        app->step(20);
        return app;
    }
};

TEST_F(Roll, ThreeLockedSkinsAndExactlyTheCost) {
    // Skins 6, 7 and 8 are left of the first page's nine, and 100 coins is the exact price, so the
    // roll must accept a balance that ends at zero.
    auto app = open(6, 100);
    marketScript* shop = marketScript::instance;
    shop->startRoll();
    EXPECT_EQ(app->prefs().getInt(key::coin), 0) << "spent at once";
    EXPECT_FALSE(shop->rollEnabled);
    int steps = 0, lit = -1;
    // The condition also samples the light as the frames go by: a step is a change to another lit
    // skin, counted until buyABall shows that the prize is granted. With `lit` starting at -1 the
    // first light counts too.
    ASSERT_TRUE(app.stepUntil(
        [&] {
            if (shop->litSkin() != lit && shop->litSkin() >= 0 && app->prefs().getInt(key::buyABall) == 0) ++steps;
            lit = shop->litSkin();
            return shop->rollEnabled;
        },
        600));
    EXPECT_GE(steps, 18);
    EXPECT_LE(steps, 20);
    // Any of the three may win, but exactly one: the sum of their owned marks is 1.
    int won = 0;
    for (int s = 6; s < 9; ++s) won += app->prefs().getInt(key::buyBall(s));
    EXPECT_EQ(won, 1);
    EXPECT_EQ(app->prefs().getInt(key::buyABall), 1);
    for (int s = 6; s < 9; ++s) {
        if (app->prefs().getInt(key::buyBall(s)) == 1) {
            EXPECT_TRUE(shop->ballsImage[static_cast<size_t>(s)]->getComponent<Button>()->interactable());
        }
    }
}

TEST_F(Roll, OneLockedSkinIsGrantedAtOnce) {
    // Only skin 8 is locked, so there is nothing to choose between: 150 coins become 50 in the
    // same call and no light runs.
    auto app = open(8, 150);
    marketScript::instance->startRoll();
    EXPECT_EQ(app->prefs().getInt(key::coin), 50);
    EXPECT_EQ(app->prefs().getInt(key::buyBall(8)), 1);
    EXPECT_EQ(app->prefs().getInt(key::buyABall), 0);
    EXPECT_FALSE(app.find("RollButton")->getComponent<Button>()->interactable());
}

TEST_F(Roll, ShortOfCoinsOpensTheCoinOfferAndChangesNothing) {
    // One coin below the price of 100.
    auto app = open(1, 99);
    marketScript::instance->startRoll();
    app->step(30);
    EXPECT_TRUE(app.find("RubyMarket")->activeInHierarchy());
    EXPECT_EQ(app->prefs().getInt(key::coin), 99);
    for (int s = 1; s < 9; ++s) EXPECT_EQ(app->prefs().getInt(key::buyBall(s)), 0);
}

TEST_F(Roll, AnOwnedSkinIsChosenAndALockedOneCannotBe) {
    auto app = open(3, 0);
    // The market's buttons are named by skin number; 0 to 2 are owned here and 5 is locked.
    app.press(app.find("MoreBalls")->findInChildren("2"));
    EXPECT_EQ(app->prefs().getInt(key::currentBall), 2);
    EXPECT_EQ(app.find("MoreBalls")->findInChildren("2")->find("status")->getComponent<Text>()->text(), "IN USE");
    app.press(app.find("MoreBalls")->findInChildren("5"));
    EXPECT_EQ(app->prefs().getInt(key::currentBall), 2);
}

}  // namespace
}  // namespace nv
