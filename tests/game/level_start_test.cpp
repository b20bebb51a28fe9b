/*
 * Starts levels in the real game scene and checks what ends up in the field, the labels, the
 * preferences, the log and the analytics file. In level mode a test writes seeds to a file of its
 * own, stores the level index and calls startLevel; the field is then read back by row and column.
 * Endless mode is entered with index -1 and gains a row with each feedEndlessRow. The scene's
 * objects are reached through static instance pointers, so a world with the scene loaded must be
 * alive, and effects that take time need frames stepped before they are checked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "economy/level_manager.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/audio_clips.hpp"
#include "engine/gfx/slider.hpp"
#include "engine/gfx/text.hpp"
#include "field/box_script.hpp"
#include "field/boxes_script.hpp"
#include "field/light_script.hpp"
#include "field/shoot_sc.hpp"
#include "game/game_controller.hpp"
#include "level_file_world.hpp"
#include "log_capture.hpp"
#include "scenes/scene_registry.hpp"
#include "screens/level_unavailable_panel.hpp"
#include "screens/win_lose_menu_script.hpp"
#include "services/ab_test.hpp"
#include "services/stored_progress.hpp"
#include "volley.hpp"

namespace nv {
namespace {

using test::seedOf;
using test::SeedTile;
using test::tileAt;

// Looks the instance up at each call and does not check it for null, so call it only while a brick
// field exists.
boxesScript& field() { return *boxesScript::instance; }

// Seed i holds one brick and i + 1 balls, so the ball count tells which seed a level index played.
std::vector<std::string> numberedSeeds(int count) {
    // Seed 0 is "1,3,1" and seed 65 is "1,3,66", so a test expects the seed index plus 1 as the
    // ball count.
    std::vector<std::string> seeds;
    for (int i = 0; i < count; ++i) seeds.push_back("1,3," + std::to_string(i + 1));
    return seeds;
}

TEST(LevelStart, LevelIndicesPastNinetyNineCycleThroughSeeds65To99) {
    test::LevelFileWorld w;
    // More seeds than 100, so a level index that read its own element past 99 would show.
    test::writeLevels(w.levels, numberedSeeds(140));
    const struct {
        int levelIndex;
        int seedIndex;
    } cases[] = {{0, 0}, {65, 65}, {99, 99}, {100, 65}, {134, 99}, {135, 65}, {136, 66}};
    for (const auto& c : cases) {
        w.start(c.levelIndex);
        EXPECT_TRUE(GameController::instance->levelStarted()) << "level index " << c.levelIndex;
        EXPECT_EQ(ShootSc::instance->ballshootCount, c.seedIndex + 1) << "level index " << c.levelIndex;
    }
    w->step(1);  // the level label is written at the end of the frame
    // The label shows the level index plus 1, not the seed: the last case is index 136, which
    // plays seed 66 and reads 137.
    EXPECT_EQ(GameController::instance->levelText[0]->text(), GameController::instance->levelString + " 137");
}

// The file's rule puts in health 0, which would leave a brick no hit can break: it plays at 1.
TEST(LevelStart, ASeedWhoseLastPairLacksItsHealthGetsABreakableBrickThereAlsoPastIndex99) {
    test::LevelFileWorld w;
    std::vector<std::string> seeds = numberedSeeds(100);
    // Two pairs, the second without its health code, then 9 balls.
    seeds[0] = "1,5,2,9";
    // Index 100 plays seed 65, so both entries need the same text for the two passes below to
    // expect the same field.
    seeds[65] = seeds[0];
    test::writeLevels(w.levels, seeds);
    for (int index : {0, 100}) {
        // A fresh capture for each pass, so the repair logged by the first start cannot satisfy
        // the second.
        test::LogCapture log;
        w.start(index);
        ASSERT_TRUE(GameController::instance->levelStarted()) << "level index " << index;
        EXPECT_TRUE(log.contains("raised to 1 at pair 2")) << log.text();
        EXPECT_EQ(ShootSc::instance->ballshootCount, 9) << "level index " << index;
        // Two pairs fill the last two cells of the bottom row, so the repaired brick is in column
        // 8 and the intact one, with health 5, in column 7.
        Node* last = tileAt(0, 8);
        Node* first = tileAt(0, 7);
        ASSERT_NE(last, nullptr) << "level index " << index;
        ASSERT_NE(first, nullptr) << "level index " << index;
        EXPECT_EQ(last->getComponent<boxScript>()->health, 1);
        EXPECT_EQ(first->getComponent<boxScript>()->health, 5);
    }
}

TEST(LevelStart, SeedsReadInReadingOrderWithTheLastPairInTheBottomRightCell) {
    test::LevelFileWorld w;
    // Eleven pairs: the first lands in column 7 of the second row, the last in the bottom-right cell.
    std::string seed = "1,5,";
    // One pair, nine empty ones and a last pair make 11, so the first goes to cell 153 - 11 = 142:
    // row 142 / 9 = 15 from the top, column 142 % 9 = 7.
    for (int i = 0; i < 9; ++i) seed += "0,0,";
    seed += "3,7,4";
    w.play({seed});
    Node* field = GameController::instance->BoxesGO.get();
    ASSERT_EQ(field->childCount(), 2) << "level mode keeps only the cells that received a tile";
    Node* last = field->child(1);
    // Cell names count columns from 1, so column 8 is "9" and column 7 is "8".
    EXPECT_EQ(last->name, "9");
    EXPECT_FLOAT_EQ(last->localPosition().y, boxesScript::kLevelBottom);
    EXPECT_NEAR(last->localPosition().x, 8 * boxesScript::kColumnStep + boxesScript::kColumnOrigin, 1e-5f);
    EXPECT_EQ(last->child(0)->getComponent<boxScript>()->health, 7);
    Node* first = field->child(0);
    EXPECT_EQ(first->name, "8");
    EXPECT_NEAR(first->localPosition().y, boxesScript::kLevelBottom + boxesScript::kRowStep, 1e-5f);
    EXPECT_EQ(first->child(0)->getComponent<boxScript>()->health, 5);
    EXPECT_EQ(first->child(0)->name, "box");
    EXPECT_EQ(GameController::instance->totalBoxCount, 2);
    EXPECT_EQ(ShootSc::instance->ballshootCount, 4);
}

TEST(LevelStart, TheBrickListStartsLowestFirstAndTilesAboveTheTopLineStartHidden) {
    test::LevelFileWorld w;
    w.play({seedOf({{7, 0, 1, 9}, {6, 4, 2, 8}, {0, 8, 1, 2}, {3, 2, 5, 4}, {7, 5, 9, 0}, {0, 0, 1, 1}}, 5)});
    const auto& boxes = field().boxes;
    // Five of the six tiles are bricks; the type 9 tile is not in this list.
    ASSERT_EQ(boxes.size(), 5u);
    // Neighbours may be equal, since bricks of one row share a height; only a drop from one entry
    // to the next is an error.
    for (size_t i = 1; i < boxes.size(); ++i)
        EXPECT_LE(boxes[i - 1]->position().y, boxes[i]->position().y) << "brick " << i << " is below the one before it";
    EXPECT_FLOAT_EQ(boxesScript::cellHeight(boxes.front()), boxesScript::kLevelBottom);
    // Row 7 sits at 1.33, above the 1.3 line; row 6 at 0.685 is in view.
    EXPECT_FALSE(tileAt(7, 0)->activeSelf());
    EXPECT_FALSE(tileAt(7, 5)->activeSelf()) << "tiles hide like bricks";
    EXPECT_TRUE(tileAt(6, 4)->activeSelf());
    EXPECT_TRUE(tileAt(0, 8)->activeSelf());
}

TEST(LevelStart, ABombLaidHiddenHasItsLinesWhenLaidAndKeepsThemWhenItSlidesIntoView) {
    test::LevelFileWorld w;
    // Row 7 is above the top line: the double bomb there starts hidden.
    w.play({seedOf({{7, 3, 6, 42}, {0, 0, 1, 50}}, 3)});
    Node* bomb = tileAt(7, 3);
    ASSERT_NE(bomb, nullptr);
    ASSERT_FALSE(bomb->activeSelf());
    auto* b = bomb->getComponent<boxScript>();
    // Code 42 is health 4 with line digit 2, which gives two lines: the first at rotation 90, the
    // second at 0. They exist although the bomb has not been in view yet.
    ASSERT_EQ(b->explosiveLines.size(), 2u);
    // Kept to compare identity after the slide: a rebuilt set would still count two lines but
    // would hold other nodes.
    const NodeRef first = b->explosiveLines[0], second = b->explosiveLines[1];
    EXPECT_FLOAT_EQ(first->localRotation(), 90.0f);
    EXPECT_FLOAT_EQ(second->localRotation(), 0.0f);
    for (const NodeRef& line : b->explosiveLines) {
        EXPECT_FALSE(line->activeSelf());
        EXPECT_EQ(line->parent(), bomb->parent()) << "a line belongs to the brick's cell";
    }
    // checkEveryRound sets off the slide and the 60 frames let it run; row 7 then stands where row
    // 6 was, at 0.685, under the 1.3 line.
    GameController::instance->checkEveryRound();
    w->step(60);
    ASSERT_TRUE(bomb->activeSelf()) << "one slide brings row 7 into view";
    ASSERT_EQ(b->explosiveLines.size(), 2u) << "starting in view builds no second set";
    EXPECT_EQ(b->explosiveLines[0], first);
    EXPECT_EQ(b->explosiveLines[1], second);
    EXPECT_EQ(first->localPosition().y, 0.0f) << "the lines ride with the cell";
}

TEST(LevelStart, TileCodesMakeTheirTilesWithTheRightFields) {
    test::LevelFileWorld w;
    // Bottom row: exploding bricks 41, 40 and 42, lightning tiles 0, 1 and 2, codes 0 and 11 (empty), a +2 tile.
    w.play({seedOf({{0, 0, 6, 41},
                    {0, 1, 6, 40},
                    {0, 2, 6, 42},
                    {0, 3, 8, 0},
                    {0, 4, 8, 1},
                    {0, 5, 8, 2},
                    {0, 6, 0, 5},
                    {0, 7, 11, 5},
                    {0, 8, 10, 0}},
                   3)});
    w->step(1);
    // Each code is health times 10 plus a line digit, so all three bricks have health 4. Digit 1
    // gives one line at 90, digit 0 one line at 0 with directionUp set, and digit 2 both lines,
    // the one at 90 first.
    const struct {
        int column;
        bool directionUp;
        bool explosiveDouble;
        std::vector<float> lineRotations;
    } bombs[] = {{0, false, false, {90}}, {1, true, false, {0}}, {2, false, true, {90, 0}}};
    for (const auto& c : bombs) {
        SCOPED_TRACE("exploding brick in column " + std::to_string(c.column));
        Node* n = tileAt(0, c.column);
        ASSERT_NE(n, nullptr);
        auto* b = n->getComponent<boxScript>();
        EXPECT_EQ(n->name, "box");
        EXPECT_EQ(b->health, 4);
        EXPECT_EQ(b->directionUp, c.directionUp);
        EXPECT_EQ(b->explosiveDouble, c.explosiveDouble);
        ASSERT_EQ(b->explosiveLines.size(), c.lineRotations.size());
        for (size_t i = 0; i < c.lineRotations.size(); ++i) {
            Node* line = b->explosiveLines[i].get();
            EXPECT_FLOAT_EQ(line->localRotation(), c.lineRotations[i]);
            EXPECT_FALSE(line->activeSelf()) << "lines stay off until the brick breaks";
            EXPECT_EQ(line->parent(), n->parent()) << "a line belongs to the brick's cell";
        }
    }
    // Health code 0 strikes the column, 1 the row and 2 both. For 2 both flags are false, so two
    // false flags do not mean that the tile strikes nothing.
    const struct {
        int column;
        bool yukari, yana, column_, row;
    } lights[] = {{3, true, false, true, false}, {4, false, true, false, true}, {5, false, false, true, true}};
    for (const auto& c : lights) {
        auto* l = tileAt(0, c.column)->getComponent<lightScript>();
        ASSERT_NE(l, nullptr) << "column " << c.column;
        EXPECT_EQ(l->yukari, c.yukari) << "column " << c.column;
        EXPECT_EQ(l->yana, c.yana) << "column " << c.column;
        EXPECT_EQ(l->strikesColumn(), c.column_) << "column " << c.column;
        EXPECT_EQ(l->strikesRow(), c.row) << "column " << c.column;
    }
    EXPECT_EQ(tileAt(0, 6), nullptr) << "code 0 leaves the cell empty";
    EXPECT_EQ(tileAt(0, 7), nullptr) << "code 11 leaves the cell empty";
    // The three exploding bricks go into boxes; the three lightning tiles and the +2 tile go into
    // others. The two empty codes add to neither.
    EXPECT_EQ(field().boxes.size(), 3u);
    EXPECT_EQ(field().others.size(), 4u);
    EXPECT_TRUE(tileAt(0, 8)->compareTag("10"));
}

TEST(LevelStart, EndlessModeStartsWithOneRowAtTheBottomAndOneBall) {
    // Index -1 selects the endless mode; another negative index such as -6 does not, as the
    // corrupt index tests below show.
    auto g = test::makeGameWorld({.activeLevel = -1, .settleFrames = 2});
    GameController& gc = *GameController::instance;
    ASSERT_TRUE(gc.unlimitedMode);
    EXPECT_EQ(gc.currentLine, 1);
    EXPECT_EQ(ShootSc::instance->ballshootCount, 1);
    Node* f = gc.BoxesGO.get();
    // Endless mode keeps its empty cells, so a child's index is its grid position; level mode
    // drops them.
    ASSERT_EQ(f->childCount(), boxesScript::kEndlessCells);
    int filled = 0;
    // Only filled cells are checked, and each must be among the last kRowCells children, which
    // form the bottom row.
    for (int i = 0; i < f->childCount(); ++i) {
        Node* cell = f->child(i);
        if (cell->childCount() == 0) continue;
        ++filled;
        EXPECT_GE(i, boxesScript::kEndlessCells - boxesScript::kRowCells) << "tile above the bottom row in cell " << i;
        EXPECT_FLOAT_EQ(cell->localPosition().y, boxesScript::kEndlessBottom);
        EXPECT_TRUE(cell->child(0)->activeSelf());
    }
    EXPECT_GE(filled, 5) << "a row holds 3 to 6 bricks, a plus tile and maybe a special tile";
    int doubled = 0;
    for (const NodeRef& r : field().boxes) {
        const int h = r->getComponent<boxScript>()->health;
        EXPECT_TRUE(h == 1 || h == 2) << h;
        doubled += h == 2;
    }
    EXPECT_LE(doubled, 1) << "only the guaranteed brick may have twice the line's health";
    EXPECT_FALSE(gc.levelText[0]->node()->activeInHierarchy()) << "the level label is hidden in the endless mode";
    EXPECT_TRUE(gc.currentLineText->node()->activeInHierarchy());
    EXPECT_EQ(gc.currentLineText->text(), "1");
}

TEST(LevelStart, TheBestLineIsShownWhenTheSceneIsCreated) {
    // Declared before the world, so it is destroyed after it and the folder exists for as long as
    // the world does.
    test::TempDir data;
    World w;
    w.dataFolder = data.path().string();
    AudioClips::load();
    registerScenes(w, SceneOptions{.headless = true});  // no one there to answer the consent form
    // The preferences go in before loadScene, because the test is about what the scene does with
    // them while it is created; no frame is stepped before the checks.
    w.prefs().setInt("activeLevel", -1);
    w.prefs().setInt("maxLineCount", 37);
    // Set to 1 first, so that reading 0 afterwards proves a reset and not merely an unset key.
    w.prefs().setInt("sekentop", 1);
    w.scenes().loadScene(2);
    EXPECT_EQ(GameController::instance->maxLineText->text(), "37");
    EXPECT_EQ(w.prefs().getInt("sekentop"), 0) << "a new scene never starts with the bouncing ball armed";
}

TEST(LevelStart, TheGameScenesBrickFieldIsHeardOnHitsAndBlasts) {
    test::TempDir data;
    World w;
    w.dataFolder = data.path().string();
    AudioClips::load();
    registerScenes(w, SceneOptions{.headless = true});
    w.scenes().loadScene(2);
    // The clips are checked on the template node, not on the field in play, which BoxesGO holds.
    Node* fieldTemplate = GameController::instance->BoxesTemplate.get();
    ASSERT_NE(fieldTemplate, nullptr);
    const auto* bs = fieldTemplate->getComponent<boxesScript>();
    ASSERT_NE(bs, nullptr);
    EXPECT_TRUE(bs->pop && bs->blast) << "a brick hit or blast with no clip is silent";
    EXPECT_TRUE(bs->As && bs->As2);
}

TEST(LevelStart, WithoutTheRemoteConfigurationClientTheFieldStartsEmptyWithAHundredBalls) {
    auto g = test::makeGameWorld({.settleFrames = 2});
    ASSERT_NE(ABTest::instance, nullptr);
    // Removed after the scene's first start, so the startLevel call below is the one that meets a
    // null instance.
    g->destroyImmediate(ABTest::instance);
    ASSERT_EQ(ABTest::instance, nullptr);
    GameController::instance->startLevel();
    // Takes the scene past the unlock that follows a start; before it, isgameend could still be
    // true.
    g->step(40);
    EXPECT_TRUE(field().boxes.empty());
    EXPECT_EQ(ShootSc::instance->ballshootCount, 100);
    // The total is 9999 with no brick in the field, whereas a level that fails to load has a total
    // of 0 and stays blocked.
    EXPECT_EQ(GameController::instance->totalBoxCount, 9999);
    EXPECT_FALSE(GameController::instance->isgameend()) << "the test state can be played";
}

TEST(LevelStart, EndlessRowsTakeTheirLineAsHealthAndRecycleTheBottomRowOnceTheFieldIsFull) {
    auto g = test::makeGameWorld({.activeLevel = -1, .settleFrames = 2});
    GameController& gc = *GameController::instance;
    Node* f = gc.BoxesGO.get();
    for (int line = 2; line <= 12; ++line) {
        SCOPED_TRACE("line " + std::to_string(line));
        const size_t before = field().boxes.size() + field().others.size();
        // The node is remembered before the feed, so the check below can tell that this very cell
        // was moved to the top and not replaced by a new one.
        Node* bottomCell = f->child(f->childCount() - 1);
        gc.feedEndlessRow();
        ASSERT_EQ(gc.currentLine, line);
        ASSERT_EQ(f->childCount(), boxesScript::kEndlessCells);
        // Up to line 10 the row goes line - 1 rows above the bottom; later the old bottom row comes back on top.
        const int firstCell = line <= 10 ? boxesScript::kEndlessCells - boxesScript::kRowCells * line : 0;
        if (line > 10) {
            EXPECT_EQ(f->child(boxesScript::kRowCells - 1), bottomCell) << "the bottom row's cells become the top row";
            EXPECT_FLOAT_EQ(bottomCell->localPosition().y, 1.324f);
        }
        int newTiles = 0;
        for (int i = firstCell; i < firstCell + boxesScript::kRowCells; ++i)
            for (int k = 0; k < f->child(i)->childCount(); ++k) {
                Node* t = f->child(i)->child(k);
                // A lightning tile's beams stand beside it in its cell: a holder, not a tile.
                if (t->name == "lights") continue;
                ++newTiles;
                if (auto* b = t->getComponent<boxScript>()) {
                    EXPECT_TRUE(b->health == line || b->health == 2 * line) << b->health;
                }
            }
        EXPECT_GE(newTiles, 5);
        // A NodeRef tests false once its node is destroyed, so a stale entry left from a recycled
        // row shows up here.
        for (const NodeRef& r : field().boxes) EXPECT_TRUE(r) << "the brick list keeps no destroyed tile";
        for (const NodeRef& r : field().others) EXPECT_TRUE(r) << "the tile list keeps no destroyed tile";
        if (line <= 10) {
            EXPECT_EQ(field().boxes.size() + field().others.size(), before + static_cast<size_t>(newTiles));
        }
    }
}

TEST(LevelStart, LevelStartIsSentOncePerSceneCreationWithTheLevelNumber) {
    auto g = test::makeGameWorld({.activeLevel = 4, .settleFrames = 2});
    // Both calls start a level within the same scene, so an event tied to starting a level, and
    // not to creating the scene, would appear three times.
    GameController::instance->restartLevel();
    GameController::instance->nextLevel();
    g->step(2);
    std::istringstream lines(g.data->read("analytics.jsonl"));
    std::vector<nlohmann::json> starts;
    for (std::string line; std::getline(lines, line);) {
        const auto e = nlohmann::json::parse(line);
        // The file holds one JSON object per line. value() falls back to an empty string, so an
        // entry without an event name is passed over.
        if (e.value("event", "") == "level_start") starts.push_back(e);
    }
    ASSERT_EQ(starts.size(), 1u) << "restart and next level send no level_start";
    EXPECT_EQ(starts[0]["params"]["level_index"], 5);
}

// A level that cannot be read must not start, must not crash, and must say which level and why.
// The player is told, and is never stuck: RETRY reads the file again, NEXT moves on, HOME leaves.
TEST(LevelStart, ALevelThatCannotBeLoadedSaysSoAndRetryOrNextLeadOn) {
    test::LevelFileWorld w;
    std::vector<std::string> seeds = numberedSeeds(10);
    // Two bricks of health 1 and two balls, so breaking one brick puts the progress at 1 / 2 =
    // 0.5.
    seeds[1] = "1,1,1,1,2";
    seeds[2] = "1,x,3";
    test::writeLevels(w.levels, seeds);
    w.start(1);
    // Breaks one brick directly, without a volley; the 30 frames give the slider time to reach its
    // value.
    field().boxes.front()->getComponent<boxScript>()->hitFunc();
    w->step(30);
    ASSERT_NEAR(GameController::instance->progressSlider->value(), 0.5f, 1e-4f);
    w.start(2);
    w->step(30);
    Node* overlay = LevelUnavailablePanel::instance->panel.get();
    ASSERT_TRUE(overlay->activeSelf());
    EXPECT_TRUE(overlay->findInChildren("message", false)->getComponent<Text>()->text() ==
                "This level could not be loaded");
    EXPECT_EQ(GameController::instance->progressSlider->value(), 0.0f) << "no bar left over from the level before";

    // NEXT goes from the unreadable index 2 to index 3, whose seed "1,3,4" gives the four balls.
    test::press(*w.game.world, overlay->findInChildren("next", false));
    EXPECT_EQ(w->prefs().getInt("activeLevel"), 3);
    EXPECT_TRUE(GameController::instance->levelStarted());
    EXPECT_EQ(ShootSc::instance->ballshootCount, 4);
    EXPECT_FALSE(overlay->activeSelf());

    w.start(2);
    ASSERT_TRUE(overlay->activeSelf());
    // The file is mended while the panel is up, so RETRY succeeds only if it reads the file again.
    // The seven balls identify this new text.
    seeds[2] = "1,3,7";
    test::writeLevels(w.levels, seeds);
    test::press(*w.game.world, overlay->findInChildren("retry", false));
    EXPECT_EQ(w->prefs().getInt("activeLevel"), 2);
    EXPECT_TRUE(GameController::instance->levelStarted());
    EXPECT_EQ(ShootSc::instance->ballshootCount, 7);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_TRUE(test::waitUntilAimable(*w.game.world));

    seeds[2] = "1,x,3";
    test::writeLevels(w.levels, seeds);
    w.start(2);
    ASSERT_TRUE(overlay->activeSelf());
    test::press(*w.game.world, overlay->findInChildren("home", false));
    // The frames let the change to the menu finish. `overlay` belonged to the game scene, so it
    // must not be used from here on.
    w->step(120);
    EXPECT_EQ(GameController::instance, nullptr) << "HOME leaves the game for the menu";
    EXPECT_NE(LevelManager::instance, nullptr);
}

// A corrupt save must not block every start ("LEVEL -6" on an empty field) nor overflow the label.
TEST(LevelStart, AnActiveLevelTheGameCannotUseStartsTheFirstLevelWithOneWarning) {
    test::LevelFileWorld w;
    test::writeLevels(w.levels, numberedSeeds(100));
    // One capture spans the whole loop, so a second warning from a later index would be found in
    // it.
    test::LogCapture log;
    // -1 is absent because it is a valid value, the endless mode. The list covers both ends of int
    // and the first index past the last level.
    for (int index : {-6, -2, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                      StoredProgress::kLastLevelIndex + 1}) {
        SCOPED_TRACE(index);
        w.start(index);
        EXPECT_TRUE(GameController::instance->levelStarted());
        EXPECT_EQ(ShootSc::instance->ballshootCount, 1) << "seed 0 plays";
        w->step(1);
        EXPECT_EQ(GameController::instance->levelText[0]->text(), GameController::instance->levelString + " 1");
        EXPECT_EQ(w->prefs().getInt("activeLevel"), index) << "the store is left as it was";
    }
    const std::string text = log.text();
    const size_t first = text.find("warning preference \"activeLevel\" holds -6");
    ASSERT_NE(first, std::string::npos) << text;
    // The search resumes after the line of the first warning, since that line itself holds the
    // text looked for.
    EXPECT_EQ(text.find("preference \"activeLevel\"", text.find('\n', first)), std::string::npos)
        << "warned again: " << text;

    // The last level the game numbers plays through the cycle; "next" from it plays it again.
    w.start(StoredProgress::kLastLevelIndex);
    // Seed i has i + 1 balls, hence the + 1 on the mapped seed index.
    EXPECT_EQ(ShootSc::instance->ballshootCount, LevelData::seedIndexFor(StoredProgress::kLastLevelIndex) + 1);
    GameController::instance->nextLevel();
    EXPECT_EQ(w->prefs().getInt("activeLevel"), StoredProgress::kLastLevelIndex);
}

TEST(LevelStart, AGameSceneCreatedOnACorruptIndexPlaysTheFirstLevelNotTheEndlessMode) {
    // Here the bad index is already stored when the scene is created, so the choice of mode is
    // tested as well as the start.
    auto g = test::makeGameWorld({.activeLevel = -6});
    EXPECT_FALSE(GameController::instance->unlimitedMode);
    EXPECT_TRUE(GameController::instance->levelStarted());
    EXPECT_EQ(GameController::instance->levelText[0]->text(), GameController::instance->levelString + " 1");
}

TEST(LevelStart, AnUnreadableLevelDoesNotStartAndLogsTheLevelIndexAndTheProblem) {
    const std::string tooManyPairs = [] {
        std::string s;
        for (int i = 0; i < 154; ++i) s += "1,1,";
        return s + "5";
    }();
    // The cases fail at successive steps: opening the file, parsing it, finding the list, finding
    // the seed and reading its numbers. `logged` is the part of the log that names the cause.
    const struct {
        const char* what;
        const char* file;  // null: no level file at all
        int levelIndex;
        const char* logged;
    } cases[] = {
        {"missing file", nullptr, 0, "cannot be opened"},
        {"bad JSON", "{ not json", 0, "not valid JSON"},
        {"not level data", R"({"levels": []})", 0, "leveldataList"},
        {"index past the end", R"({"leveldataList": [{"levelseed": "1,1,3"}]})", 7, "no seed 7"},
        {"element not an integer", R"({"leveldataList": [{"levelseed": "1,x,3"}]})", 0, "not a decimal integer"},
    };
    test::LevelFileWorld w;
    w->step(40);  // past the first start's own unlock
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a file left by an earlier case would serve a case whose `file` is null.
        // Removing a file that is not there is no error.
        std::filesystem::remove(w.levels.path() / "Type_2.json");
        if (c.file) w.levels.write("Type_2.json", c.file);
        test::LogCapture log;
        w.start(c.levelIndex);
        EXPECT_FALSE(GameController::instance->levelStarted());
        EXPECT_TRUE(field().boxes.empty());
        EXPECT_EQ(GameController::instance->totalBoxCount, 0);
        EXPECT_TRUE(log.contains("Level index " + std::to_string(c.levelIndex) + " not started")) << log.text();
        EXPECT_TRUE(log.contains(c.logged)) << log.text();
        // Waits as long as the first start was given to unlock, so a true isgameend means that the
        // block stays and not that the unlock is still pending.
        w->step(40);
        EXPECT_TRUE(GameController::instance->isgameend()) << "nothing to aim at: launching stays blocked";
        EXPECT_FALSE(GameController::instance->winloseScript->winMenu->activeSelf()) << "an empty field is no win";
        EXPECT_TRUE(LevelUnavailablePanel::instance->shown());
    }
    {
        SCOPED_TRACE("too many pairs");
        test::LogCapture log;
        // Goes through play, so the JSON is well formed and only the seed is refused.
        w.play({tooManyPairs});
        EXPECT_FALSE(GameController::instance->levelStarted());
        EXPECT_TRUE(log.contains("Level index 0 not started")) << log.text();
        EXPECT_TRUE(log.contains("154 cells")) << log.text();
    }
    // The game stays usable: once the file is good, the same scene starts the level.
    w.play({"1,3,4"});
    // Gives the good level the same 40 frames as the failed ones, after which launching must be
    // open.
    w->step(40);
    EXPECT_TRUE(GameController::instance->levelStarted());
    EXPECT_EQ(field().boxes.size(), 1u);
    EXPECT_FALSE(GameController::instance->isgameend());
}

}  // namespace
}  // namespace nv
