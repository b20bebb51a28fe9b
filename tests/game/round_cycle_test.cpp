/*
 * Checks what a round does to the level: progress and stars, points, take-backs, the warning, the
 * win and new endless rows. Most tests fly no balls: they strike bricks through hitFunc, call
 * checkEveryRound to end the volley, and step frames so that tweens and slides finish. That call
 * also draws the line for a take-back, since geriAlBoxes restores what was broken after it and not
 * before. The helpers go through static instances, so a world must exist first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/slider.hpp"
#include "engine/gfx/text.hpp"
#include "field/box_script.hpp"
#include "field/boxes_script.hpp"
#include "field/firlatici_script.hpp"
#include "field/light_script.hpp"
#include "game/game_controller.hpp"
#include "level_file_world.hpp"
#include "log_capture.hpp"
#include "screens/win_lose_menu_script.hpp"
#include "volley.hpp"

namespace nv {
namespace {

using test::seedOf;
using test::SeedTile;
using test::tileAt;

boxesScript& field() { return *boxesScript::instance; }
GameController& game() { return *GameController::instance; }

// `count` bricks of `health`, filling the bottom rows left to right.
std::vector<SeedTile> bricks(int count, int health = 1) {
    std::vector<SeedTile> t;
    // Nine to a row: brick 10 goes to row 1, column 1, and 25 bricks make rows of 9, 9 and 7.
    for (int i = 0; i < count; ++i) t.push_back({i / 9, i % 9, 1, health});
    return t;
}

// One ball contact, as a ball gives it.
void hit(Node* brick) { brick->getComponent<boxScript>()->hitFunc(); }

// Works for bricks with one health left: each hit takes the front brick off the list and the next
// one moves up. A brick with more health would stay in front and take several of the hits. n must
// not exceed the bricks listed, as front on an empty vector is undefined.
void breakLowest(int n) {
    for (int i = 0; i < n; ++i) hit(field().boxes.front().get());
}

bool listed(const std::vector<NodeRef>& list, Node* n) {
    return std::find(list.begin(), list.end(), NodeRef(n)) != list.end();
}

// Each star is a pair of nodes of which exactly one shows. With two lit, acikstars 0 and 1 and
// kapalistars 2 are active.
void expectStars(int lit) {
    EXPECT_EQ(game().starcount, lit);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(game().acikstars[static_cast<size_t>(k)]->activeSelf(), k < lit) << "lit star " << k + 1;
        EXPECT_EQ(game().kapalistars[static_cast<size_t>(k)]->activeSelf(), k >= lit) << "unlit star " << k + 1;
    }
}

// The second star is still dark at 16/25 = 0.64 and lit at 17/25 = 0.68; the third is dark at
// 24/25 = 0.96 and needs the last brick.
TEST(RoundCycle, TwentyFiveBricksLightTheStarsAtOneSeventeenAndTwentyFive) {
    test::LevelFileWorld w;
    w.play({seedOf(bricks(25), 3)});
    ASSERT_EQ(game().totalBoxCount, 25);
    const struct {
        int destroyed;
        int stars;
    } cases[] = {{0, 0}, {1, 1}, {16, 1}, {17, 2}, {24, 2}, {25, 3}};
    int destroyed = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.destroyed) + " destroyed");
        // The counts are running totals on one level, so the rows must ascend; the loop breaks 0,
        // 1, 15, 1, 7 and 1 bricks.
        breakLowest(c.destroyed - destroyed);
        destroyed = c.destroyed;
        w->step(20);  // the bar's 0.3 s tween
        expectStars(c.stars);
        EXPECT_NEAR(game().progressSlider->value(), static_cast<float>(c.destroyed) / 25.0f, 1e-4f);
        EXPECT_EQ(game().fill->activeSelf(), c.destroyed > 0);
        EXPECT_EQ(game().winloseScript->winMenu->activeSelf(), c.destroyed == 25) << "the last brick is the win";
    }
}

// After the take-back the share is 16/25, which on its own would earn one star, yet two stay lit.
TEST(RoundCycle, AStarOnceLitStaysLitWhenATakeBackLowersTheProgress) {
    test::LevelFileWorld w;
    w.play({seedOf(bricks(25), 3)});
    breakLowest(16);
    // Ends the volley, so the first 16 bricks are out of reach of the take-back and it returns
    // just the 17th: 25 - 16 = 9 bricks.
    game().checkEveryRound();
    w->step(40);
    breakLowest(1);
    expectStars(2);
    field().geriAlBoxes();
    game().controllProgress();
    w->step(20);
    EXPECT_EQ(field().boxes.size(), 9u);
    EXPECT_NEAR(game().progressSlider->value(), 16.0f / 25.0f, 1e-4f);
    expectStars(2);
}

// Four bricks in one volley give 10 + 20 + 30 + 40 = 100 points.
TEST(RoundCycle, FourBricksInOneVolleyScoreAHundredInLevelModeAndNothingInEndlessMode) {
    for (const bool endless : {false, true}) {
        SCOPED_TRACE(endless ? "endless" : "level");
        test::LevelFileWorld w({.activeLevel = endless ? -1 : 0, .settleFrames = 2});
        std::vector<Node*> four;
        if (endless) {
            // The second row from the bottom is empty at the start of a run.
            Node* f = game().BoxesGO.get();
            for (int i = 0; i < 4; ++i) {
                // The last kRowCells children are the bottom row, so going back two rows' worth
                // lands on the first cell of the row above it. These cells are empty, so the
                // created brick is child 0.
                Node* cell = f->child(f->childCount() - 2 * boxesScript::kRowCells + i);
                game().createBox(1, 1, cell);
                four.push_back(cell->child(0));
            }
        } else {
            // A fifth brick stays standing, so the level is not won before the points are read.
            w.play({seedOf(bricks(5), 3)});
            for (int column = 0; column < 4; ++column) four.push_back(tileAt(0, column));
        }
        for (Node* b : four) hit(b);
        const int expected = endless ? 0 : 100;
        EXPECT_EQ(game().currentRoundPoint, expected);
        EXPECT_EQ(game().pointTextUI->text(), endless ? "0" : "100");
        for (size_t i = 0; i < game().pointList.size(); ++i) {
            Text* popup = game().pointList[i];
            const bool shown = !endless && i < 4;
            EXPECT_EQ(popup->node()->parent()->activeSelf(), shown) << "pop-up " << i;
            if (shown) {
                EXPECT_EQ(popup->text(), std::to_string(10 * (i + 1)));
            }
        }
        game().checkEveryRound();
        EXPECT_EQ(game().totalPoint, expected) << "the volley's points are banked at its end";
        EXPECT_EQ(game().currentRoundPoint, 0);
    }
}

// There are nine pop-ups, so the tenth brick wraps round to the first, whose text changes from 10
// to 100 while the second keeps its 20. Eleven bricks are seeded so that one is left and the win
// does not interfere.
TEST(RoundCycle, TheTenthPopUpReusesTheFirstAndBreakingCreatesNothing) {
    test::LevelFileWorld w;
    w.play({seedOf(bricks(11), 3)});
    Node* effects = game().particlesParent.get();
    // Counted before the first break, so an effect created during play would show as a higher
    // count.
    const int objects = effects->childCount();
    breakLowest(9);
    Node* tenth = field().boxes.front().get();
    const Vec3 at = tenth->position();
    hit(tenth);
    Text* first = game().pointList[0];
    EXPECT_EQ(first->text(), "100") << "the tenth brick of a volley is worth 10 x 10";
    EXPECT_NEAR(first->node()->parent()->position().x, at.x, 1e-4f);
    EXPECT_NEAR(first->node()->parent()->position().y, at.y, 1e-4f);
    EXPECT_EQ(game().pointList[1]->text(), "20");
    EXPECT_EQ(effects->childCount(), objects) << "pop-ups and break effects come from their pools";
    // Break effects move between the open and closed lists, so the sum of both stays the same
    // however many are playing.
    EXPECT_EQ(game().openParticles.size() + game().closeParticles.size(), 9u);
}

// A brick broken by hits is only switched off and listed for restoring, while a swept one is
// removed. Of three bricks, the restored one and the untouched one remain, and the restored one
// has its health of 2 back.
TEST(RoundCycle, ATakeBackRestoresABrickOfDestroyBoxButNotOneOfDestroyAllBoxes) {
    test::LevelFileWorld w;
    w.play({seedOf({{0, 1, 1, 2}, {0, 4, 1, 3}, {0, 7, 1, 5}}, 3)});
    Node* broken = tileAt(0, 1);
    Node* swept = tileAt(0, 4);
    hit(broken);
    hit(broken);
    ASSERT_FALSE(broken->activeSelf());
    EXPECT_TRUE(listed(field().destroyedBoxes, broken));
    game().destroyAllBoxes(swept);
    // The node lives until the next step, so a reference can still be made here; after that step
    // swept must not be used.
    const NodeRef sweptRef(swept);
    w->step();
    EXPECT_FALSE(sweptRef) << "destroyAllBoxes removes the brick for good";
    field().geriAlBoxes();
    EXPECT_TRUE(broken->activeSelf());
    EXPECT_EQ(broken->getComponent<boxScript>()->health, 2);
    EXPECT_TRUE(listed(field().boxes, broken));
    EXPECT_EQ(field().boxes.size(), 2u);
    EXPECT_TRUE(field().destroyedBoxes.empty());
}

// One volley lowers the brick by 4.459 - 3.822 = 0.637. The upward slide brings it back to the
// height at which the warning was hidden before.
TEST(RoundCycle, TheWarningShowsOneVolleyBeforeTheLossAndHidesWhenTheRowsGoUp) {
    test::LevelFileWorld w;
    w.play({seedOf({{0, 4, 1, 99}}, 1)});
    Node* warning = game().warning.get();
    const struct {
        const char* after;
        bool up;
        bool shown;
    } steps[] = {{"the first volley (-3.822)", false, false},
                 {"the second volley (-4.459)", false, true},
                 {"an upward slide (-3.822)", true, false}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.after);
        if (s.up)
            field().boxlariKaydir(-1);
        else
            game().checkEveryRound();
        w->step(70);  // the slide, then the warning's once-a-second look
        EXPECT_EQ(warning->activeSelf(), s.shown);
        EXPECT_TRUE(game().isgamerunning());
    }
}

// The last brick's break wins the level by itself, so the later direct call is a second one and
// must not pay or count again.
TEST(RoundCycle, ControllWinDoesNothingWhileBricksAreLeftOrOnceTheLevelIsWon) {
    test::LevelFileWorld w;
    w.play({seedOf(bricks(2), 3)});
    ASSERT_TRUE(test::waitUntilAimable(*w.game.world));
    test::LogCapture log;
    Prefs& p = w->prefs();
    game().controllWin();
    EXPECT_FALSE(game().isgameend()) << "bricks are left";
    breakLowest(2);
    ASSERT_TRUE(game().isgameend());
    // Read after the win, so the comparison catches anything added by the second call or in the
    // 300 steps after it.
    const int level = p.getInt("level"), wins = p.getInt("winLevel"), starCoin = p.getInt("starCoin");
    game().controllWin();
    w->step(300);
    EXPECT_EQ(p.getInt("level"), level);
    EXPECT_EQ(p.getInt("winLevel"), wins);
    EXPECT_EQ(p.getInt("starCoin"), starCoin);
    const std::string text = log.text();
    size_t wonLines = 0;
    for (size_t at = text.find("win level"); at != std::string::npos; at = text.find("win level", at + 1)) ++wonLines;
    EXPECT_EQ(wonLines, 1u);
    EXPECT_TRUE(game().winloseScript->winMenu->activeSelf());
}

TEST(RoundCycle, AfterTheFirstEndlessVolleyTheBestLineIsTwoAndTheNewRowHasHealthTwoOrFour) {
    auto g = test::makeGameWorld({.activeLevel = -1, .settleFrames = 2});
    // Remembers the starting bricks by node, so that the new row can be told apart from those that
    // survived the volley.
    std::set<Node*> before;
    for (const NodeRef& r : field().boxes) before.insert(r.get());
    ASSERT_TRUE(test::playVolley(*g));
    EXPECT_GE(g->prefs().getInt("maxLineCount"), 2);
    EXPECT_EQ(game().maxLineText->text(), std::to_string(g->prefs().getInt("maxLineCount")));
    EXPECT_EQ(game().currentLine, 2);
    EXPECT_EQ(game().currentLineText->text(), "2");
    int newBricks = 0;
    for (const NodeRef& r : field().boxes) {
        if (before.count(r.get())) continue;
        ++newBricks;
        const int h = r->getComponent<boxScript>()->health;
        EXPECT_TRUE(h == 2 || h == 4) << h;
    }
    // Without this the health check would also pass if no new brick had appeared.
    EXPECT_GT(newBricks, 0);
}

// The tiles are neighbours in the list, which would expose a loop that removes one entry and then
// steps over the next.
TEST(RoundCycle, TwoUsedTilesSideBySideBothGoAtTheVolleyEndUnlessItWasTakenBack) {
    for (const bool takenBack : {false, true}) {
        SCOPED_TRACE(takenBack ? "taken back" : "played");
        test::LevelFileWorld w;
        w.play({seedOf({{3, 2, 7, 0}, {3, 3, 7, 0}, {0, 0, 1, 9}}, 3)});
        ASSERT_EQ(field().others.size(), 2u);
        // Copied because checkEveryRound takes used tiles out of others; the copy still reaches
        // them for the checks.
        const std::vector<NodeRef> tiles = field().others;
        for (const NodeRef& t : tiles) t->getComponent<firlaticiScript>()->touched = true;
        // Must be set before checkEveryRound, which reads it to decide whether used tiles stay and
        // then clears it.
        game().geriAlindi = takenBack;
        game().checkEveryRound();
        EXPECT_EQ(field().others.size(), takenBack ? 2u : 0u);
        for (const NodeRef& t : tiles) {
            EXPECT_EQ(t->activeSelf(), takenBack);
            if (takenBack) {
                EXPECT_FALSE(t->getComponent<firlaticiScript>()->touched) << "kept tiles can be used again";
            }
        }
        EXPECT_FALSE(game().geriAlindi);
    }
}

// The round end runs three times with the tile in place, so registering it anew each time would
// give three entries.
TEST(RoundCycle, ALightningTileIsListedOnceHoweverManyVolleysItSees) {
    test::LevelFileWorld w;
    w.play({seedOf({{3, 2, 8, 0}, {0, 2, 1, 50}}, 3)});
    for (int volley = 0; volley < 3; ++volley) {
        game().checkEveryRound();
        w->step(40);
    }
    EXPECT_EQ(game().lightList.size(), 1u);
}

// Breaking 11 of 14 bricks brings up the text without winning the level. The reset has to stop its
// tween, clear comboTextShowing and put it back at its place, or the next praise would be blocked
// or start from the wrong height.
TEST(RoundCycle, ALevelResetDuringAPraiseTextPutsItAwaySoTheNextLevelPraisesAgain) {
    test::LevelFileWorld w;
    w.play({seedOf(bricks(14), 3)});
    Node* praise = game().awesomeTexts[0].get();
    // Taken before the text first appears, as its tween moves it from here.
    const Vec3 home = praise->position();
    breakLowest(11);
    ASSERT_TRUE(praise->activeSelf()) << "the 11th brick of a volley brings the first praise text";
    w->step(20);
    game().restartLevel();
    w->step(2);
    EXPECT_FALSE(praise->activeSelf());
    EXPECT_FALSE(game().comboTextShowing);
    EXPECT_NEAR(praise->position().y, home.y, 1e-3f);
    w->step(120);
    EXPECT_NEAR(praise->position().y, home.y, 1e-3f) << "no tween of the stopped text moves it on";
    breakLowest(11);
    EXPECT_TRUE(praise->activeSelf());
}

}  // namespace
}  // namespace nv
