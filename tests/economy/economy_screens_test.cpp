/*
 * Walks the economy's screens as a player does, mostly by pressing their buttons in the real menu
 * and game scenes, and saves pictures of them on the way. A press changes the saved balances at
 * once, while counters and offers on screen may follow after an animation, so tests check the
 * prefs first and the labels once the frames have run. The scripts are reached through their
 * static instances, which belong to the world made last. Pictures are drawn and saved, not
 * compared.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app_world.hpp"
#include "economy/ball_market_functions.hpp"
#include "economy/cark_script.hpp"
#include "economy/gift_script.hpp"
#include "economy/market_script.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/offscreen.hpp"
#include "engine/gfx/text.hpp"
#include "services/pref_keys.hpp"

namespace nv {
namespace {

// Pictures share one folder under the system's temporary directory, and a later run overwrites
// those of the same name.
std::string shotPath(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / "nv_economy_tests";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// Fails if the scene cannot be drawn or the file cannot be written; how the picture looks is left
// to the eye.
void shoot(const test::AppWorld& app, const std::string& name) {
    Offscreen off(540, 960);
    ASSERT_TRUE(off.ok());
    off.draw(*app);
    EXPECT_TRUE(off.savePng(shotPath(name)));
}

std::string coinLabel(const test::AppWorld& app) {
    return app.find("coins")->find("value")->getComponent<Text>()->text();
}

TEST(EconomyScreens, TheMenuOpensTheShopWhosePacksGrantAtOnceAndCountUpAfterTheAnimation) {
    auto app = test::makeAppWorld({.firstScene = 1, .prefs = {{key::level, 3}}});
    ASSERT_NE(marketScript::instance, nullptr);
    EXPECT_EQ(app->prefs().getInt(key::coin), marketScript::kStartCoins);
    EXPECT_EQ(coinLabel(app), "200");
    app.press(app.find("shopButton"));
    app->step(30);
    Node* shop = app.find("RubyMarket");
    ASSERT_TRUE(shop->activeInHierarchy());
    shoot(app, "shop.png");
    EXPECT_TRUE(app.find("starterPackDiscount")->activeSelf());

    app.press(app.find("starterPackDiscount")->find("get"));
    // The discounted starter pack adds 250 coins to the 200 every new player starts with.
    EXPECT_EQ(app->prefs().getInt(key::coin), 450) << "the balance is written before the animation";
    EXPECT_EQ(app->prefs().getInt(key::alttanSilStock), 2);
    EXPECT_EQ(app->prefs().getInt(key::moreBallsStock), 2);
    EXPECT_EQ(app->prefs().getInt(key::starterPack), 1);
    EXPECT_FALSE(app.find("starterPackDiscount")->activeSelf());
    EXPECT_TRUE(app.find("starterPack")->activeSelf()) << "the plain offer takes the discounted one's place";
    EXPECT_EQ(coinLabel(app), "200") << "the counter waits for the icons";
    app->step(6);
    // Later siblings are drawn over earlier ones, so being the canvas's last child puts the
    // counter on top of the shop.
    EXPECT_EQ(app.find("Canvas")->child(app.find("Canvas")->childCount() - 1)->name, "coins")
        << "the counter draws over the screens, so the icons fly into it in sight";
    shoot(app, "shop_grant.png");
    ASSERT_TRUE(app.stepUntil([&] { return marketScript::instance->animationsRunning() == 0; }, 200));
    EXPECT_EQ(coinLabel(app), "450");
}

TEST(EconomyScreens, FreeCoinsCountDownOnTheirButtonAndTheVideoOfferIsGreyWithoutAds) {
    auto app = test::makeAppWorld({.firstScene = 1, .prefs = {{key::level, 3}}});
    // Ten minutes before the new year: 40 minutes later is 0:30 on 1 January 2027, which the
    // stored year and minute must show.
    app->clock.set({2026, 12, 31, 23, 50, 0});
    app.press(app.find("shopButton"));
    Button* free = app.find("getCoinFree")->getComponent<Button>();
    Button* video = app.find("getCoinAd")->getComponent<Button>();
    app->step(10);
    EXPECT_TRUE(free->interactable());
    EXPECT_FALSE(video->interactable()) << "no ads manager: no video to offer";
    app.press(free->node());
    EXPECT_EQ(app->prefs().getInt(key::coin), 200 + marketScript::kFreeCoins);
    EXPECT_EQ(app->prefs().getInt("year_free"), 2027);
    EXPECT_EQ(app->prefs().getInt("minute_free"), 30);
    // Clock and frames advance together, as the countdown follows both; two seconds off 40 minutes
    // leave 39:58.
    for (int s = 0; s < 2; ++s) {
        app->clock.advance(1);
        app->step(60);
    }
    EXPECT_FALSE(free->interactable());
    Text* time = app.find("getCoinFree")->find("time")->getComponent<Text>();
    EXPECT_TRUE(time->node()->activeSelf());
    EXPECT_EQ(time->text(), "0:39:58");
    shoot(app, "shop_cooldown.png");
}

TEST(EconomyScreens, WheelAndBallMarketScreensOpenFromTheBottomBar) {
    auto app = test::makeAppWorld({.firstScene = 1, .prefs = {{key::level, 3}, {key::starCoin, 2}}});
    app.press(app.find("wheelButton"));
    app->step(30);
    ASSERT_TRUE(app.find("CarkScreen")->activeInHierarchy());
    shoot(app, "wheel.png");
    // Each screen is closed before the next button is pressed, since an open one would cover the
    // bottom bar.
    app.press(app.find("CarkScreen")->find("close"));
    app.press(app.find("ballsButton"));
    app->step(30);
    ASSERT_TRUE(app.find("MoreBalls")->activeInHierarchy());
    shoot(app, "ball_market.png");
    ASSERT_NE(GiftScript::instance, nullptr);
    app.press(app.find("MoreBalls")->find("close"));
    // Opens the boxes directly, with no won visit waiting.
    GiftScript::instance->openGiftNow();
    app->step(30);
    GiftScript::instance->opengift(4);
    app->step(60);
    shoot(app, "gift.png");
}

TEST(EconomyScreens, TheMenusGiftButtonShowsWhileAWonVisitWaitsAndAVisitIsSpentByItsFirstBox) {
    // This world's checks come before the second one is made, because GiftScript::instance then
    // belongs to the new scene.
    auto none = test::makeAppWorld({.firstScene = 1, .prefs = {{key::level, 3}}});
    EXPECT_FALSE(none.find("giftButton")->activeSelf());
    EXPECT_FALSE(GiftScript::instance->openPendingGift()) << "no visit, no boxes";
    EXPECT_FALSE(none.find("GiftScreen")->activeSelf());

    // mysteryGifts counts the won visits still waiting. Opening the screen leaves it at 1; the
    // first opened box takes it to 0, and the menu button goes with it.
    auto app = test::makeAppWorld({.firstScene = 1, .prefs = {{key::level, 12}, {key::mysteryGifts, 1}}});
    Node* button = app.find("giftButton");
    ASSERT_TRUE(button->activeSelf());
    EXPECT_NE(button->localPosition().x, app.find("optionsButton")->localPosition().x) << "the bar makes room";
    Node* screen = app.find("GiftScreen");
    app.press(button);
    app->step(30);
    ASSERT_TRUE(screen->activeInHierarchy());
    EXPECT_EQ(GiftScript::instance->Gifts.size(), 9u);
    app.press(screen->find("close"));
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_TRUE(button->activeSelf()) << "closed before a box opened: the visit still waits";
    EXPECT_EQ(app->prefs().getInt(key::mysteryGifts), 1);

    app.press(button);
    app->step(30);
    // A real press on the box, not a call to opengift, so the touch has to find its way to the
    // right one of nine.
    app.press(GiftScript::instance->Gifts[4].get());
    EXPECT_EQ(GiftScript::instance->openedGiftCount, 1) << "a finger opens the box it presses";
    EXPECT_EQ(app->prefs().getInt(key::mysteryGifts), 0);
    ASSERT_TRUE(app.stepUntil([] { return GiftScript::instance->openingsRunning() == 0; }, 120));
    app.press(screen->find("close"));
    EXPECT_FALSE(button->activeSelf()) << "the visit is spent";
}

TEST(EconomyScreens, TheGamesCoinCounterOpensTheShopWithTheGamePausedUnlessAnotherScreenIsUp) {
    auto app =
        test::makeAppWorld({.firstScene = 2, .prefs = {{key::level, 5}, {key::activeLevel, 3}}, .settleFrames = 60});
    Node* counter = app.find("coins");
    Node* shop = app.find("RubyMarket");
    // The counter's place is kept to compare with, as it moves up while the shop is open and has
    // to return.
    const Rect inPlay = RectTransform::of(counter)->worldRect();
    app.press(counter);
    app->step(30);
    ASSERT_TRUE(shop->activeInHierarchy());
    EXPECT_EQ(app->time.timeScale, 0) << "nothing flies under the shop";
    const Rect above = RectTransform::of(counter)->worldRect();
    const Rect close = RectTransform::of(shop->find("close"))->worldRect();
    // World y grows upwards, so the counter's lower edge must lie above the close button's upper
    // edge.
    EXPECT_GT(above.y, close.y + close.h) << "the counter waits above the screen, clear of its close button";
    shoot(app, "game_shop.png");
    // The press lands where the pause button is, but the shop's dimming lies over it and takes the
    // touch.
    app.press(app.find("pauseButton"));
    EXPECT_FALSE(app.find("PauseMenu")->activeSelf()) << "the dimming behind the shop covers the pause button";
    app.press(app.find("casualPack")->find("get"));
    // The game scene gave the 200 starting coins too, as no startCoin mark was set; the casual
    // pack adds 750.
    EXPECT_EQ(app->prefs().getInt(key::coin), 200 + 750);
    app.press(shop->find("close"));
    app->step(10);
    EXPECT_FALSE(shop->activeSelf());
    EXPECT_EQ(app->time.timeScale, 1) << "closing the shop lets the game run again";
    EXPECT_EQ(RectTransform::of(counter)->worldRect().y, inPlay.y) << "back in its place in play";

    app.press(app.find("pauseButton"));
    ASSERT_TRUE(app.find("PauseMenu")->activeInHierarchy());
    // Opening the shop from here would let its closing set the time scale back to 1 under a pause
    // that is still up.
    app.press(counter);
    app->step(10);
    EXPECT_FALSE(shop->activeSelf()) << "over the pause screen the counter only takes the coins";
    EXPECT_EQ(app->time.timeScale, 0) << "the pause holds";
}

TEST(EconomyScreens, EverySkinPageShowsItsOwnedBalls) {
    std::vector<std::pair<std::string, int>> prefs{{key::level, 3}, {key::currentBall, 13}};
    // Skins 3, 7, 11, 15, 19 and 23 stay locked. With nine skins to a page that is two on each of
    // the three, which is what closedBallList must hold after every page change.
    for (int s = 0; s < 27; s += 1)
        if (s % 4 != 3) prefs.emplace_back(key::buyBall(s), 1);
    auto app = test::makeAppWorld({.firstScene = 1, .prefs = prefs});
    app.press(app.find("ballsButton"));
    app->step(30);
    for (int page = 0; page < 3; ++page) {
        BallMarketFunctions::instance->indexeKaydir(page);
        app->step(30);
        // The price goes with the page shown, so it has to change when the page does.
        EXPECT_EQ(marketScript::instance->rollCost, page == 0 ? 100 : page == 1 ? 250 : 500);
        EXPECT_EQ(marketScript::instance->closedBallList.size(), 2u) << "every fourth skin is locked";
        shoot(app, "ball_market_page" + std::to_string(page) + ".png");
    }
}

}  // namespace
}  // namespace nv
