// What a won level hands out in the real game scene: the wheel opening by
// itself when the stars pay for a spin, the mystery gift of a tenth level,
// and the stars towards the next spin on the win panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "economy/cark_script.hpp"
#include "economy/gift_script.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/offscreen.hpp"
#include "engine/gfx/slider.hpp"
#include "engine/gfx/text.hpp"
#include "field/box_script.hpp"
#include "field/boxes_script.hpp"
#include "game/level_file_world.hpp"
#include "screens/ui_elements.hpp"
#include "screens/win_lose_menu_script.hpp"
#include "services/ab_test.hpp"
#include "services/pref_keys.hpp"
#include "volley.hpp"

namespace nv {
namespace {

using test::seedOf;

WinLoseMenuScript& screens() { return *WinLoseMenuScript::instance; }

// Saves a picture for a person to look at; the test only checks that drawing and saving succeed,
// not what the picture shows. It returns nothing because ASSERT_TRUE needs a void function.
void shoot(World& w, const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / "nv_economy_tests";
    std::filesystem::create_directories(dir);
    Offscreen off(540, 960);
    ASSERT_TRUE(off.ok());
    off.draw(w);
    EXPECT_TRUE(off.savePng((dir / name).string()));
}

// Plays level index `index` of a file of one-brick levels and breaks its brick: a won level, 3 stars.
void win(test::LevelFileWorld& w, int index) {
    // The file repeats the same level index + 1 times so that the wanted index exists: index 9,
    // which is level 10, needs ten entries.
    w.play(std::vector<std::string>(static_cast<size_t>(index) + 1, seedOf({{0, 4, 1, 1}}, 3)), index);
    ASSERT_TRUE(test::waitUntilAimable(*w.game.world));
    // Takes the front box afresh on each pass, since a broken box leaves the list. With health at
    // 1, a single hit breaks it.
    while (!boxesScript::instance->boxes.empty()) {
        auto* b = boxesScript::instance->boxes.front()->getComponent<boxScript>();
        b->health = 1;
        b->hitFunc();
    }
    ASSERT_TRUE(screens().winMenu->activeSelf());
}

// True only when all three buttons take presses. A false result does not say which one is off, so
// the gift test below looks at them one by one.
bool endButtonsLive() {
    return screens().nextButton->interactable() && screens().homeButton->interactable() &&
           screens().retryButton->interactable();
}

Node* wheelScreen() { return carkScript::instance->CarkScreen.get(); }
Node* giftScreen() { return UIElements::instance->GiftScreen.get(); }

TEST(WinRewards, TheWheelOpensByItselfFourSecondsAfterAWinWhenTheStarsPayForASpin) {
    const struct {
        const char* what;
        int starsBefore;
        bool coolingDown;
        bool opens;
    } cases[] = {
        {"one star after the win", 0, false, false},
        {"two stars after the win", 1, false, true},
        {"two stars while the daily spin cools down", 1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::LevelFileWorld w;
        // The clock is set so that the stored cooldown, 15:00 on the same day, lies a known three
        // hours ahead of 12:00.
        w->clock.set({2026, 6, 1, 12, 0, 0});
        Prefs& p = w->prefs();
        p.setInt(key::level, 2);
        p.setInt(key::starCoin, c.starsBefore);
        if (c.coolingDown)
            for (const auto& [field, value] : std::vector<std::pair<const char*, int>>{
                     {"year", 2026}, {"month", 6}, {"day", 1}, {"hour", 15}, {"minute", 0}, {"second", 0}})
                p.setInt(key::cooldown(field, key::cooldownWheel), value);
        win(w, 1);
        // The win adds one star coin and a spin costs two, so only the cases that start with one
        // can pay for a spin.
        EXPECT_EQ(p.getInt(key::starCoin), c.starsBefore + 1);
        EXPECT_EQ(endButtonsLive(), !c.opens) << "the win screen's buttons wait for the wheel";
        // At 60 steps a second this is 3.5 seconds after the win, and the next 90 steps bring it
        // to 5. The opening at 4 seconds falls between the two checks.
        w->step(60 * 3 + 30);
        EXPECT_FALSE(wheelScreen()->activeSelf()) << "not before 4 seconds";
        EXPECT_EQ(endButtonsLive(), !c.opens);
        w->step(60 + 30);
        // Asks for the whole hierarchy, because the wheel could be active itself and still hidden
        // under an inactive parent.
        EXPECT_EQ(wheelScreen()->activeInHierarchy(), c.opens);
        EXPECT_TRUE(endButtonsLive());
        if (c.opens) {
            shoot(*w.game.world, "wheel_after_win.png");
            EXPECT_TRUE(carkScript::instance->spinButton->interactable()) << "the spin button is ready";
            EXPECT_FALSE(carkScript::instance->oneMoreChanceButton->node()->activeSelf());
        }
        Node* stars = screens().winMenu->findInChildren("wheelStars", true);
        ASSERT_NE(stars, nullptr);
        // Gives the bar a second to fill before its value is read: one star of the two needed is
        // 0.5, two stars are 1.
        w->step(60);
        EXPECT_NEAR(stars->find("bar")->getComponent<Slider>()->value(), (c.starsBefore + 1) / 2.0f, 1e-3f)
            << "the bar fills to the stars a spin costs";
        EXPECT_EQ(stars->find("count")->getComponent<Text>()->text(), std::to_string(c.starsBefore + 1) + "x");
        if (!c.opens && !c.coolingDown) shoot(*w.game.world, "win_wheel_stars.png");
        if (!c.opens) continue;
        // A remote fetch has the game scene's wheel draw its stars again.
        w->prefs().setInt(key::starCoin, 5);
        ASSERT_NE(ABTest::instance, nullptr);
        // No frame is stepped before the texts are read, so the redraw has to happen within this
        // call.
        ABTest::instance->FetchComplete();
        EXPECT_EQ(stars->find("count")->getComponent<Text>()->text(), "5x");
        EXPECT_EQ(carkScript::instance->starText->text(), "5x stars, 2 a spin");
    }
}

TEST(WinRewards, AFirstWinOfATenthLevelOpensTheMysteryGift) {
    // A win counts as the first when the stored level equals index + 1. Index 9 with level 10
    // earns a gift, while the same index with level 15 is a replay. In the last case 1 + 1 stars
    // pay for a spin, so wheel and gift fall due together and the wheel goes first.
    const struct {
        const char* what;
        int index, level, starsBefore;
        bool giftShown, wheelShown;
        int waiting;  // gift visits stored after the win
    } cases[] = {
        {"first win of level 10", 9, 10, 0, true, false, 1},
        {"first win of level 9", 8, 9, 0, false, false, 0},
        {"a replay of level 10", 9, 15, 0, false, false, 0},
        {"level 20 with a spin due: the wheel opens, the gift after it", 19, 20, 1, false, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::LevelFileWorld w;
        Prefs& p = w->prefs();
        p.setInt(key::level, c.level);
        p.setInt(key::starCoin, c.starsBefore);
        win(w, c.index);
        EXPECT_EQ(p.getInt(key::mysteryGifts), c.waiting);
        if (c.giftShown) {
            // A waiting gift holds back only the next button, so the player can still go home or
            // retry.
            EXPECT_FALSE(screens().nextButton->interactable()) << "next waits for the gift";
            EXPECT_TRUE(screens().homeButton->interactable());
            EXPECT_TRUE(screens().retryButton->interactable());
        }
        w->step(60 * 4 + 30);
        EXPECT_EQ(giftScreen()->activeInHierarchy(), c.giftShown);
        EXPECT_EQ(wheelScreen()->activeInHierarchy(), c.wheelShown);
        EXPECT_TRUE(endButtonsLive());
        if (c.wheelShown && c.waiting > 0) {
            // Closing the wheel is what lets the gift through; half a second later it must be on
            // screen.
            test::press(*w.game.world, wheelScreen()->find("close"));
            w->step(30);
            EXPECT_FALSE(wheelScreen()->activeSelf());
            EXPECT_TRUE(giftScreen()->activeInHierarchy()) << "the gift follows the closed wheel";
        } else if (!c.giftShown) {
            continue;
        }
        // Reached only with the gift screen open, either straight after the win or after the
        // closed wheel.
        GiftScript* gift = GiftScript::instance;
        EXPECT_EQ(gift->Gifts.size(), 9u);
        EXPECT_EQ(giftScreen()->find("keys")->getComponent<Text>()->text(), "Select 3 Mystery Gift!");
        EXPECT_EQ(p.getInt(key::mysteryGifts), 1) << "the visit is kept until a box opens";
        // The first opened box uses up the stored visit, 1 to 0. The second must leave it at 0 and
        // not take it to -1 or use up another visit.
        gift->opengift(4);
        EXPECT_EQ(p.getInt(key::mysteryGifts), 0);
        gift->opengift(5);
        EXPECT_EQ(p.getInt(key::mysteryGifts), 0) << "one visit, however many boxes";
        w->step(60);
        shoot(*w.game.world, "gift_after_win.png");
    }
}

TEST(WinRewards, ARetryDuringTheGiftsWaitKeepsTheGiftForLater) {
    test::LevelFileWorld w;
    w->prefs().setInt(key::level, 10);
    win(w, 9);
    // One second in, the gift is still waiting to open, so the retry comes before it.
    w->step(60);
    test::press(*w.game.world, screens().retryButton->node());
    ASSERT_FALSE(screens().winMenu->activeSelf());
    // Long enough for an opening left over from the won level to show itself, since the gift would
    // have been up within 4.5 seconds.
    w->step(60 * 5);
    EXPECT_FALSE(giftScreen()->activeInHierarchy()) << "no gift over the level played again";
    EXPECT_TRUE(screens().nextButton->interactable()) << "the next win's next button is not left greyed";
    EXPECT_EQ(w->prefs().getInt(key::mysteryGifts), 1);
}

}  // namespace
}  // namespace nv
