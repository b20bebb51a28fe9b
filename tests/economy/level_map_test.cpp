/*
 * Drives the level map in a running menu scene, with progress seeded through stored preferences,
 * and checks what its reused buttons then show. The helpers read the live node tree by child
 * index, so they depend on the order of each button's children. A test builds its world first and
 * keeps it alive, because the map is reached through a static instance. Setting the scroll
 * position, 1 for the top and 0 for the bottom, and then stepping frames lets the map change page.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app_world.hpp"
#include "economy/level_manager.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/scroll_view.hpp"
#include "engine/gfx/text.hpp"

namespace nv {
namespace {

LevelManager& map() { return *LevelManager::instance; }

// Takes a button index on the current page, not a level: button 8 is level 9 on page 1 but level
// 79 on page 2. Under each cell, child 1 is the number, 2 the lock, 4 the star holder and 5 the
// gift mark.
Node* cell(int b) { return map().levels[static_cast<size_t>(b)]->node(); }
bool locked(int b) { return cell(b)->child(2)->activeSelf(); }
std::string number(int b) { return cell(b)->child(1)->getComponent<Text>()->text(); }
int unlockedButtons() {
    int n = 0;
    for (int b = 0; b < LevelPaging::kButtons; ++b) n += !locked(b);
    return n;
}
bool slotsShown(int b) { return cell(b)->child(4)->child(0)->activeSelf(); }
int earnedStars(int b) {
    int n = 0;
    for (int k = 3; k < 6; ++k) n += cell(b)->child(4)->child(k)->activeSelf();
    return n;
}
// Gives the button's index only when exactly one glows. Otherwise the negative result tells how
// many did: none gives -1 and two give -3.
int glowing() {
    int at = -1, count = 0;
    for (int b = 0; b < LevelPaging::kButtons; ++b)
        if (map().satirlar[static_cast<size_t>(b / 5)]->child(b % 5)->activeSelf()) {
            at = b;
            ++count;
        }
    return count == 1 ? at : -1 - count;
}
float position() { return map().scroll->normalizedPosition(); }

// Stars on every level below `level` so the newest shows its empty slots.
test::AppWorld menu(int level, int starsBelow = 0) {
    // Star keys count levels from 0, so menu(23, 22) gives two stars to levels 1 to 22 and none to
    // level 23.
    std::vector<std::pair<std::string, int>> prefs = {{"level", level}};
    for (int i = 0; i < starsBelow; ++i) prefs.push_back({std::to_string(i) + "_star", 2});
    return test::makeAppWorld({.firstScene = 1, .prefs = prefs, .settleFrames = 3});
}

constexpr float kDown = -1, kUp = -2;  // the map's own positions after a page move

TEST(LevelMap, OpensOnThePageAndRowOfTheHighestUnlockedLevel) {
    // `levelsPage` and `row` place the highest unlocked level, while `page` is the one on screen.
    // They differ when that row lies at an end of its page: level 95 is row 18 of page 1, at
    // -0.02, so the map moves on to page 2, where 95 - 70 = 25 buttons are unlocked. Level 150 is
    // row 1 of page 3, at the top, so the map moves back to page 2.
    const struct {
        int level, page, levelsPage, row;
        float position;
        int unlocked;
        const char* firstNumber;
    } cases[] = {
        {1, 1, 1, 0, 1.0f, 1, "1"},       {23, 1, 1, 4, 0.932f, 23, "1"}, {95, 2, 1, 18, kDown, 25, "71"},
        {100, 2, 2, 5, 0.864f, 30, "71"}, {150, 2, 3, 1, kUp, 80, "71"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        auto a = menu(c.level, c.level - 1);
        EXPECT_EQ(map().activePage, c.page);
        EXPECT_EQ(map().currentLevelsPage, c.levelsPage);
        EXPECT_EQ(map().levelPosition, c.row);
        // kDown and kUp lie outside the real 0 to 1 range and are swapped here for values that can
        // be read only from a live map.
        const float expected = c.position == kDown ? map().down : c.position == kUp ? map().up : c.position;
        EXPECT_NEAR(position(), expected, 2e-3f);
        EXPECT_EQ(unlockedButtons(), c.unlocked);
        EXPECT_EQ(map().donguSayisi, c.unlocked);
        EXPECT_EQ(number(0), c.firstNumber);
        const int newest = c.unlocked - 1;
        EXPECT_EQ(glowing(), newest) << "the newest unlocked level glows";
        EXPECT_TRUE(slotsShown(newest));
        EXPECT_EQ(earnedStars(newest), 0);
        if (newest > 0) {
            EXPECT_EQ(earnedStars(newest - 1), 2);
        }
        if (newest + 1 < LevelPaging::kButtons) {
            EXPECT_TRUE(locked(newest + 1));
            EXPECT_FALSE(cell(newest + 1)->child(1)->activeSelf()) << "a locked level shows no number";
        }
        EXPECT_EQ(a->prefs().getInt("-1_star"), 1);
    }
}

// The number on the button nearest to a screen height.
std::string numberAt(float y) {
    int best = 0;
    float bestDistance = 1e9f;
    for (int b = 0; b < LevelPaging::kButtons; ++b) {
        const float d = std::abs(cell(b)->position().y - y);
        if (d < bestDistance) {
            bestDistance = d;
            best = b;
        }
    }
    // Goes back to the row's first button, so it does not matter which of the row's five came out
    // nearest.
    return number(best - best % 5);
}

// A corrupt store neither overflows the map's numbering nor unlocks what was never won: what the map
// cannot use counts as absent, so the map opens as for a new player, and star records above 3 count as none.
TEST(LevelMap, UnusableStoredValuesOpenTheMapAsForANewPlayer) {
    for (int level : {std::numeric_limits<int>::max(), -5}) {
        SCOPED_TRACE(level);
        auto a = test::makeAppWorld({.firstScene = 1,
                                     .prefs = {{"level", level}, {"0_star", std::numeric_limits<int>::max()}},
                                     .settleFrames = 3});
        EXPECT_EQ(map().activePage, 1);
        EXPECT_EQ(unlockedButtons(), 1);
        EXPECT_EQ(number(0), "1");
        EXPECT_EQ(earnedStars(0), 0);
        EXPECT_EQ(a->prefs().getInt("level"), 1) << "replaced as an absent count is";
    }
}

TEST(LevelMap, APageMoveKeepsTheSameLevelsInViewOnScreensOfAnyHeight) {
    for (const int height : {1920, 2340}) {
        SCOPED_TRACE(height);
        auto a = test::makeAppWorld({.firstScene = 1, .prefs = {{"level", 139}}, .height = height, .settleFrames = 3});
        // Just short of the bottom, because reaching 0 would already change the page.
        map().scroll->setNormalizedPosition(0.02f);
        a->step(2);
        ASSERT_EQ(map().activePage, 2);
        const float middle = map().scroll->node()->position().y;
        const std::string before = numberAt(middle);
        map().scroll->setNormalizedPosition(0);
        a->step(2);
        ASSERT_EQ(map().activePage, 3);
        // Neighbouring pages share thirty levels, which makes this possible: 141 to 170 are the
        // last six rows of page 2 and the first six of page 3.
        EXPECT_EQ(numberAt(middle), before);
        map().scroll->setNormalizedPosition(1);
        a->step(2);
        ASSERT_EQ(map().activePage, 2);
        map().scroll->setNormalizedPosition(0);
        a->step(2);
        ASSERT_EQ(map().activePage, 3);
        EXPECT_EQ(numberAt(middle), before) << "and back up and down again";
    }
}

TEST(LevelMap, ScrollingToAnEndOfAPageMovesToItsNeighbourButTheTopOfPageOneDoesNothing) {
    auto a = menu(180, 179);
    ASSERT_EQ(map().activePage, 3);
    map().scroll->setNormalizedPosition(1);
    a->step(2);
    ASSERT_EQ(map().activePage, 2);
    EXPECT_NEAR(position(), map().up, 2e-3f);
    EXPECT_EQ(number(0), "71");
    map().scroll->setNormalizedPosition(1);
    a->step(2);
    EXPECT_EQ(map().activePage, 1);
    EXPECT_EQ(number(0), "1");
    EXPECT_EQ(unlockedButtons(), 100);
    map().scroll->setNormalizedPosition(1);
    a->step(3);
    EXPECT_EQ(map().activePage, 1) << "there is no page before the first";
    EXPECT_NEAR(position(), 1.0f, 1e-6f);
    map().scroll->setNormalizedPosition(0);
    a->step(2);
    EXPECT_EQ(map().activePage, 2);
    EXPECT_NEAR(position(), map().down, 2e-3f);
    EXPECT_EQ(number(99), "170");
}

TEST(LevelMap, StarsAndLocksAreRedrawnForTheLevelsOfTheNewPage) {
    // Levels 1 to 3 have three stars; levels 71 to 73 on the next page have none and 80 is locked there.
    auto a = menu(79, 0);
    for (int i = 0; i < 3; ++i) a->prefs().setInt(std::to_string(i) + "_star", 3);
    map().setLevelButtons();
    ASSERT_EQ(earnedStars(0), 3);
    map().scroll->setNormalizedPosition(0);
    a->step(2);
    ASSERT_EQ(map().activePage, 2);
    EXPECT_EQ(earnedStars(0), 0) << "no star of level 1 stays on the button of level 71";
    // Page 2 starts at level 71, so button 8 is level 79, the highest unlocked, and button 9 is
    // level 80.
    EXPECT_FALSE(locked(8));
    EXPECT_TRUE(locked(9));
    EXPECT_EQ(cell(9)->getComponent<Button>()->onClick.listenerCount(), 0);
}

TEST(LevelMap, AnUnlockedButtonChoosesItsLevelAndALockedOneNothing) {
    auto a = menu(13);
    int opened = 0;
    // Counts the calls instead of loading the game scene, so the map stays up for the later
    // presses.
    map().openInGame = [&] { ++opened; };
    a.press(cell(4));
    // The stored level counts from 0: button 4 shows level 5. Unlimited mode stores -1, which no
    // level button gives.
    EXPECT_EQ(a->prefs().getInt("activeLevel"), 4);
    EXPECT_EQ(opened, 1);
    a.press(cell(20));
    EXPECT_EQ(a->prefs().getInt("activeLevel"), 4);
    EXPECT_EQ(opened, 1);
    a.press(map().startUnlimitedModeButton->node());
    EXPECT_EQ(a->prefs().getInt("activeLevel"), -1);
    EXPECT_EQ(opened, 2);
}

TEST(LevelMap, TheGiftMarkGoesOnLockedTenthButtonsOnly) {
    auto a = menu(25);
    map().set10thLockAsGift();
    for (int b = 9; b < LevelPaging::kButtons; b += 10) {
        SCOPED_TRACE(b);
        const bool gift = cell(b)->child(5)->activeSelf();
        // With level 25, buttons 9 and 19 are unlocked and bear no mark, 29 to 89 bear one, and 99
        // bears none although it is locked.
        EXPECT_EQ(gift, b > 25 && b < 99) << "buttons 10, 20, ... 90 of the page, when locked";
    }
}

TEST(LevelMap, EveryPageTheMenuDrawsMarksItsLockedTenthLevelsWithTheirGift) {
    auto a = menu(12);
    const auto marked = [] {
        std::vector<int> out;
        for (int b = 0; b < LevelPaging::kButtons; ++b)
            if (cell(b)->child(5)->activeSelf()) out.push_back(b);
        return out;
    };
    EXPECT_EQ(marked(), (std::vector<int>{19, 29, 39, 49, 59, 69, 79, 89})) << "levels 20 to 90; 10 is won";
    // Changes the page without scrolling, so setLevelButtons alone has to redraw the marks. Button
    // 9 is now level 80 and gains the mark it lacked as level 10.
    map().activePage = 2;
    map().setLevelButtons();
    EXPECT_EQ(marked(), (std::vector<int>{9, 19, 29, 39, 49, 59, 69, 79, 89})) << "levels 80 to 160";
}

}  // namespace
}  // namespace nv
