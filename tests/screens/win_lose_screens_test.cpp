/*
 * Checks what a win or a loss books, shows and starts. A win stores the unlocked level, star
 * coins, win count and best stars, may request a review, and opens a panel that stays transparent
 * for a second, fades in and then brings the stars. closeMenus hides the panel again, which lets
 * one world serve many cases. The tests write the stored values first, call win or break the
 * bricks, and step frames before they look. The review SDK is shared by the process, so its
 * counters are compared with earlier readings.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/text.hpp"
#include "field/box_script.hpp"
#include "field/boxes_script.hpp"
#include "field/shoot_sc.hpp"
#include "game/game_controller.hpp"
#include "game/level_file_world.hpp"
#include "log_capture.hpp"
#include "screens/win_lose_menu_script.hpp"
#include "sdk/local_review_sdk.hpp"
#include "services/app_open_ad_manager.hpp"
#include "services/stored_progress.hpp"
#include "volley.hpp"

namespace nv {
namespace {

using test::seedOf;

GameController& game() { return *GameController::instance; }
WinLoseMenuScript& screens() { return *WinLoseMenuScript::instance; }

// Lists images first and texts second, so two results can be compared item by item as long as the
// panel keeps its children and their order.
std::vector<float> alphasOf(Node* panel) {
    std::vector<float> a;
    for (Image* i : panel->getComponentsInChildren<Image>(true)) a.push_back(i->color.a);
    for (Text* t : panel->getComponentsInChildren<Text>(true)) a.push_back(t->color.a);
    return a;
}

void breakAll() {
    while (!boxesScript::instance->boxes.empty()) {
        auto* b = boxesScript::instance->boxes.front()->getComponent<boxScript>();
        b->health = 1;
        b->hitFunc();
    }
}

class WinScreen : public ::testing::Test {};

TEST_F(WinScreen, BooksTheLevelUnlocksTheNextKeepsTheBestStarsAndAsksForAReviewOnEveryFifthLevel) {
    const struct {
        const char* what;
        int active, level, record, stars;
        int levelAfter, starCoinAdded, recordAfter;
        bool starLogged, review;
    } cases[] = {
        {"first win of the first level", 0, 1, 0, 3, 2, 1, 3, true, false},
        {"first win of the highest unlocked level", 3, 4, 0, 2, 5, 1, 2, true, false},
        {"a replay with more stars", 2, 6, 2, 3, 6, 0, 3, true, false},
        {"a replay with fewer stars", 2, 6, 2, 1, 6, 0, 2, false, false},
        {"index 5 asks for a review", 5, 6, 0, 1, 7, 1, 1, true, true},
        {"index 7 does not", 7, 8, 0, 1, 9, 1, 1, true, false},
        {"a replay of index 10 asks too", 10, 20, 3, 3, 20, 0, 3, false, true},
    };
    // One world runs through all the cases, so star coins and wins add up; they are compared with
    // the readings taken before each win.
    auto g = test::makeGameWorld({.settleFrames = 2});
    Prefs& p = g->prefs();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string key = std::to_string(c.active) + "_star";
        p.setInt("activeLevel", c.active);
        p.setInt("level", c.level);
        p.setInt(key, c.record);
        const int starCoin = p.getInt("starCoin"), wins = p.getInt("winLevel");
        const int requests = localReviewSdk().requests;
        // A review sets this flag, and it could still be set when the next case begins, so it is
        // cleared first.
        AppOpenAdManager::instance->isShowingAd = false;
        test::LogCapture log;
        screens().win(c.stars);
        g->step(2);
        EXPECT_TRUE(screens().winMenu->activeSelf());
        // The counter rises when the index is the highest unlocked one, active + 1 == level: 3
        // with 4 gives 5, while 2 with 6 leaves 6. The star coin follows the same rule, so replays
        // earn none.
        EXPECT_EQ(p.getInt("level"), c.levelAfter);
        EXPECT_EQ(p.getInt("starCoin"), starCoin + c.starCoinAdded);
        EXPECT_EQ(p.getInt("winLevel"), wins + 1);
        // The record is the larger of old and new: 2 then 3 stores 3, 2 then 1 keeps 2. The log
        // line appears when the record rises.
        EXPECT_EQ(p.getInt(key), c.recordAfter);
        EXPECT_EQ(log.contains("star verildi"), c.starLogged);
        // Asked on multiples of five above 0: indexes 5 and 10 do, 0 and 7 do not, and a replay
        // counts as well.
        EXPECT_EQ(localReviewSdk().requests, requests + (c.review ? 1 : 0));
        EXPECT_EQ(AppOpenAdManager::instance->isShowingAd, c.review)
            << "a review spares the next return its app-open ad";
        EXPECT_EQ(log.contains("review ="), c.review);
        screens().closeMenus();
    }
}

// A corrupt or hand-edited store must neither overflow nor book nonsense: unusable values count as absent.
TEST_F(WinScreen, StoredValuesItCannotUseCountAsAbsentAndNothingOverflows) {
    constexpr int kMax = std::numeric_limits<int>::max();
    // Indexes start at 0 and the stored level at 1, so kLast + 1 already means that the last level
    // is unlocked and must not grow to kLast + 2.
    constexpr int kLast = StoredProgress::kLastLevelIndex;
    const struct {
        const char* what;
        int active, level, wins, starCoin;
        int levelAfter, winsAfter, starCoinAfter;
        const char* starKey;
    } cases[] = {
        {"every counter at the integer's end", 4, 5, kMax, kMax, 6, 1, 1, "4_star"},
        {"counters below zero", 4, 5, -7, -1, 6, 1, 1, "4_star"},
        {"an index past the last level is the first", kMax, 1, 0, 0, 2, 1, 1, "0_star"},
        {"unlocked levels at the integer's end read as none", 2, kMax, 0, 0, kMax, 1, 1, "2_star"},
        {"the last level unlocks nothing past itself", kLast, kLast + 1, 0, 0, kLast + 1, 1, 1, nullptr},
    };
    auto g = test::makeGameWorld({.settleFrames = 2});
    Prefs& p = g->prefs();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        p.setInt("activeLevel", c.active);
        p.setInt("level", c.level);
        p.setInt("winLevel", c.wins);
        p.setInt("starCoin", c.starCoin);
        const std::string starKey = c.starKey ? c.starKey : std::to_string(kLast) + "_star";
        // An impossible record is stored in each case, which win(2) must replace by 2; taken as a
        // real best it would stay.
        p.setInt(starKey, kMax);
        screens().win(2);
        g->step(2);
        // The unusable level of kMax unlocks nothing and is left as it was; adding 1 to it would
        // overflow.
        EXPECT_EQ(p.getInt("level"), c.levelAfter);
        EXPECT_EQ(p.getInt("winLevel"), c.winsAfter);
        EXPECT_EQ(p.getInt("starCoin"), c.starCoinAfter);
        EXPECT_EQ(p.getInt(starKey), 2) << "a star record above 3 is no record";
        screens().closeMenus();
    }
}

TEST_F(WinScreen, AFailedReviewRequestShowsNoDialogAndTheWinIsBookedAnyway) {
    auto g = test::makeGameWorld({.settleFrames = 2});
    Prefs& p = g->prefs();
    p.setInt("activeLevel", 5);
    p.setInt("level", 6);
    LocalReviewSdk& review = localReviewSdk();
    const int launches = review.launches;
    // The failure is switched on for a single win and off again before the checks, because the
    // object is shared with other tests.
    review.failRequests = true;
    test::LogCapture log;
    screens().win(2);
    g->step(3);
    review.failRequests = false;
    EXPECT_EQ(review.launches, launches);
    EXPECT_FALSE(log.contains("review başarılı"));
    EXPECT_EQ(p.getInt("level"), 7);
    EXPECT_EQ(p.getInt("5_star"), 2);
}

TEST_F(WinScreen, FadesInThenFliesTheEarnedStarsInOneAfterTheOther) {
    for (const int stars : {0, 2}) {
        SCOPED_TRACE(std::to_string(stars) + " stars");
        auto g = test::makeGameWorld({.settleFrames = 2});
        Node* panel = screens().winMenu.get();
        // The resting look and the star positions are read before the win, since fading and flying
        // change them.
        const std::vector<float> rest = alphasOf(panel);
        std::vector<Vec3> home;
        for (const NodeRef& s : screens().stars) home.push_back(s->position());
        screens().win(stars);
        g->step(30);
        for (float a : alphasOf(panel)) EXPECT_EQ(a, 0.0f) << "transparent for the first second";
        g->step(80);  // 1.83 s
        EXPECT_EQ(alphasOf(panel), rest);
        for (const NodeRef& s : screens().stars) EXPECT_FALSE(s->activeSelf()) << "no star before 2 s";
        g->step(20);  // 2.17 s: the first star is on its way
        EXPECT_EQ(screens().stars[0]->activeSelf(), stars >= 1);
        EXPECT_FALSE(screens().stars[1]->activeSelf());
        // 250 frames in all, 4.17 s, by when the earned stars have landed within half a unit of
        // their places.
        g->step(120);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(screens().stars[i]->activeSelf(), static_cast<int>(i) < stars) << "star " << i;
            if (static_cast<int>(i) < stars) {
                EXPECT_NEAR(screens().stars[i]->position().x, home[i].x, 0.5f);
                EXPECT_NEAR(screens().stars[i]->position().y, home[i].y, 0.5f);
            }
        }
    }
}

TEST_F(WinScreen, APanelReopenedWhileFadingInStillFadesToItsOwnLook) {
    auto g = test::makeGameWorld({.settleFrames = 2});
    Node* panel = screens().winMenu.get();
    const std::vector<float> rest = alphasOf(panel);
    screens().win(3);
    g->step(30);
    screens().closeMenus();
    // At this moment the panel is still transparent. Had the second opening taken the current
    // alphas as its goal, it would fade to 0.
    screens().win(3);
    g->step(90);
    EXPECT_EQ(alphasOf(panel), rest);
}

TEST_F(WinScreen, NextAndRetryStartTheirLevelAndHomeGoesToTheMenu) {
    const struct {
        const char* button;
        int activeAfter;
        bool restarted;
    } cases[] = {{"next", 1, true}, {"retry", 0, true}, {"home", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        test::LevelFileWorld w;
        // Different ball counts tell the two levels apart.
        w.play({seedOf({{0, 4, 1, 1}}, 3), seedOf({{0, 4, 1, 1}, {0, 5, 1, 1}}, 5)});
        ASSERT_TRUE(test::waitUntilAimable(*w.game.world));
        breakAll();
        w->step(90);
        ASSERT_TRUE(screens().winMenu->activeSelf());
        test::press(*w.game.world, screens().winMenu->findInChildren(c.button, false));
        EXPECT_EQ(w->prefs().getInt("activeLevel"), c.activeAfter);
        // Home unloads the game scene, after which screens() would dereference null, so this case
        // ends here.
        if (!c.restarted) {
            w->step(10);
            EXPECT_EQ(WinLoseMenuScript::instance, nullptr) << "the game scene is gone";
            ASSERT_NE(w->scenes().getSceneByBuildIndex(1), nullptr) << "the menu is in";
            continue;
        }
        EXPECT_FALSE(screens().winMenu->activeSelf());
        EXPECT_TRUE(game().isgamerunning());
        // Index 1 has 5 balls and two bricks, index 0 has 3 balls and one brick, which also gives
        // the activeAfter + 1 below.
        EXPECT_EQ(ShootSc::instance->ballshootCount, c.activeAfter == 1 ? 5 : 3);
        EXPECT_EQ(static_cast<int>(boxesScript::instance->boxes.size()), c.activeAfter + 1);
    }
}

TEST(LoseScreen, ShowsTheContinueOffersAndRetryStartsAgain) {
    test::LevelFileWorld w;
    w.play({seedOf({{0, 4, 1, 99}, {3, 4, 1, 99}}, 1)});
    w->prefs().setInt("coin", GameController::kContinuePrice - 1);
    // Three rounds end without a hit, and 40 frames after each let the field settle before the
    // next check.
    for (int volley = 0; volley < 3; ++volley) {
        game().checkEveryRound();
        w->step(40);
    }
    ASSERT_FALSE(game().isgamerunning()) << "the bottom brick passed the line";
    w->step(90);
    Node* lose = screens().loseMenu.get();
    ASSERT_TRUE(lose->activeSelf());
    EXPECT_FALSE(screens().winMenu->activeSelf());
    EXPECT_TRUE(screens().closeButton->activeSelf());
    EXPECT_FALSE(lose->findInChildren("continued")->activeSelf());
    for (const char* offer : {"clearForCoins", "clearForVideo"}) {
        SCOPED_TRACE(offer);
        Node* n = lose->findInChildren(offer);
        ASSERT_NE(n, nullptr);
        EXPECT_TRUE(n->activeInHierarchy());
        EXPECT_TRUE(n->getComponent<Button>()->interactable());
    }
    // One coin short: the continue does nothing and the panel stays.
    test::press(*w.game.world, lose->findInChildren("clearForCoins"));
    w->step(60);
    EXPECT_TRUE(lose->activeSelf());
    EXPECT_TRUE(game().isgameend());
    EXPECT_EQ(w->prefs().getInt("coin"), GameController::kContinuePrice - 1);
    test::press(*w.game.world, lose->findInChildren("retry", false));
    EXPECT_FALSE(lose->activeSelf());
    EXPECT_TRUE(game().isgamerunning());
    // Retry lays the level out anew, so both bricks are there again, the one past the line
    // included.
    EXPECT_EQ(boxesScript::instance->boxes.size(), 2u);
}

}  // namespace
}  // namespace nv
