/*
 * Calls the brick grid's operations directly in a real game world and checks cell positions,
 * visibility, health and list order afterwards. The helpers go through singletons, so a test has
 * to build its world before using them. A typical test plays a seed, steps frames until the field
 * is at rest, calls a grid method and compares. Seed rows count upward from 0 at the bottom, while
 * the field node's children run from the top row down.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/gfx/text.hpp"
#include "field/box_script.hpp"
#include "field/boxes_script.hpp"
#include "field/shoot_sc.hpp"
#include "game/game_controller.hpp"
#include "level_file_world.hpp"
#include "screens/win_lose_menu_script.hpp"

namespace nv {
namespace {

using test::seedOf;
using test::tileAt;

boxesScript& field() { return *boxesScript::instance; }
Node* fieldNode() { return GameController::instance->BoxesGO.get(); }

// Lists the cells' local heights in child order, so lists taken before and after a slide can be
// compared index by index, as long as no cell was added, removed or moved in between.
std::vector<float> cellHeights() {
    std::vector<float> ys;
    for (int i = 0; i < fieldNode()->childCount(); ++i) ys.push_back(fieldNode()->child(i)->localPosition().y);
    return ys;
}

// Takes the first child away until none is left; the loop ends only because destroyImmediate
// detaches the child during the call, which a deferred destroy would not.
void emptyTheField() {
    while (fieldNode()->childCount() > 0) GameController::instance->world().destroyImmediate(fieldNode()->child(0));
}

void expectGrid(int cells, float bottom) {
    Node* f = fieldNode();
    ASSERT_EQ(f->childCount(), cells);
    for (int i = 0; i < cells; ++i) {
        Node* cell = f->child(i);
        // With nine cells to a row, cell 0 of 153 gives 152 / 9 = 16, the top row, and cells 144
        // to 152 give 0, the bottom one.
        const int fromBottom = (cells - 1 - i) / boxesScript::kRowCells;
        const int column = i % boxesScript::kRowCells;
        EXPECT_EQ(cell->name, std::to_string(column + 1)) << "cell " << i;
        EXPECT_NEAR(cell->localPosition().x, column * boxesScript::kColumnStep + boxesScript::kColumnOrigin, 1e-5f)
            << "cell " << i;
        EXPECT_NEAR(cell->localPosition().y, bottom + fromBottom * boxesScript::kRowStep, 1e-4f) << "cell " << i;
    }
}

TEST(BrickField, LevelModeLaysOut153CellsFromAnEmptyField) {
    test::LevelFileWorld w;
    emptyTheField();
    field().boxlariResetle();
    expectGrid(boxesScript::kLevelCells, boxesScript::kLevelBottom);
    // A literal height, apart from the constants used by expectGrid: -3.185 at the bottom plus 16
    // steps of 0.645 is 7.135, so a changed constant shows here.
    EXPECT_NEAR(fieldNode()->child(0)->localPosition().y, 7.135f, 1e-4f);
    EXPECT_TRUE(field().boxes.empty());
    EXPECT_TRUE(field().others.empty());
}

TEST(BrickField, EndlessModeKeepsTheLast90CellsFromItsOwnBottom) {
    auto g = test::makeGameWorld({.activeLevel = -1, .settleFrames = 2});
    expectGrid(boxesScript::kEndlessCells, boxesScript::kEndlessBottom);
    EXPECT_NEAR(fieldNode()->child(0)->localPosition().y, boxesScript::kEndlessBottom + 9 * boxesScript::kRowStep,
                1e-4f);
    // Extra cells in front are dropped, the last 90 are kept and emptied.
    Node* kept = fieldNode()->child(0);
    // Each new cell goes in at index 0 and pushes the kept one from 0 to 12; dropping the first 12
    // of 102 cells must bring that same node, not a rebuilt one, back to the front.
    for (int i = 0; i < 12; ++i) fieldNode()->createChild("extra")->setSiblingIndex(0);
    field().boxlariResetle();
    expectGrid(boxesScript::kEndlessCells, boxesScript::kEndlessBottom);
    EXPECT_EQ(fieldNode()->child(0), kept);
    for (int i = 0; i < fieldNode()->childCount(); ++i) EXPECT_EQ(fieldNode()->child(i)->childCount(), 0);
}

// The fast slide starts when the lowest brick is at world height 40 or more: row 9 (local 2.62) is,
// row 8 (1.975) is not. Every step measures its window before the step's tween.
TEST(BrickField, DistantRowsComeDownThreeStepsAtATimeRevealingOnTheWay) {
    const struct {
        int lowestRow;
        int steps;
        bool revealedAfterOneSlide;
        bool ballsTripled;
    } cases[] = {{8, 1, false, false}, {9, 3, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("lowest brick in row " + std::to_string(c.lowestRow));
        test::LevelFileWorld w;
        w.play({seedOf({{c.lowestRow, 2, 1, 5}, {c.lowestRow + 1, 3, 1, 5}}, 4)});
        w->step(40);
        Node* lowest = tileAt(c.lowestRow, 2);
        Node* above = tileAt(c.lowestRow + 1, 3);
        ASSERT_NE(lowest, nullptr);
        ASSERT_FALSE(lowest->activeSelf());
        // Ties the case table to the world height threshold, so a change of the scene's scale or
        // position fails here instead of as a puzzling slide distance.
        EXPECT_EQ(lowest->position().y >= boxesScript::kFastSlideWorldHeight, c.steps == 3) << lowest->position().y;
        const std::vector<float> before = cellHeights();
        const int balls = ShootSc::instance->ballcount;

        field().boxlariKaydir(0);
        w->step(12);
        if (c.steps == 3) {
            EXPECT_FALSE(lowest->activeSelf()) << "two steps away from the window yet";
        }
        w->step(40);
        const std::vector<float> after = cellHeights();
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i)
            EXPECT_NEAR(before[i] - after[i], c.steps * boxesScript::kSlideStep, 1e-4f) << "cell " << i;
        EXPECT_EQ(lowest->activeSelf(), c.revealedAfterOneSlide);
        // One row higher than the lowest brick, it is still outside the window at the last
        // measurement, which comes before the last tween, so it stays hidden in both cases.
        EXPECT_FALSE(above->activeSelf());
        EXPECT_EQ(ShootSc::instance->ballcount, c.ballsTripled ? 3 * balls : balls);
        EXPECT_TRUE(GameController::instance->isgamerunning());
    }
}

TEST(BrickField, TheLossIsDecidedByTheLowestCellWhenADownwardSlideStarts) {
    // -4.459 is two slide steps of 0.637 below the bottom row's start at -3.185, and a downward
    // slide from there loses; -3.822, one step below, does not. A loopDir of -1 slides up, so the
    // same low cell costs nothing.
    const struct {
        float lowestCell;
        int loopDir;
        bool lost;
    } cases[] = {{-3.822f, 0, false}, {-4.459f, 0, true}, {-4.459f, -1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("lowest cell at " + std::to_string(c.lowestCell) + ", slide " + std::to_string(c.loopDir));
        test::LevelFileWorld w;
        w.play({seedOf({{0, 4, 1, 5}, {2, 1, 1, 5}}, 4)});
        Node* cell = field().boxes.front()->parent();
        // Moves just this one cell, leaving the rest of its row in place, so the low height is
        // reached without playing the slides that would lead to it.
        cell->setLocalPosition({cell->localPosition().x, c.lowestCell, 0});
        const std::vector<float> before = cellHeights();
        field().boxlariKaydir(c.loopDir);
        // Read before any frame is stepped: the loss is decided inside the call, from the height
        // at the start of the slide, not when the slide ends.
        EXPECT_EQ(!GameController::instance->isgamerunning(), c.lost);
        w->step(2);
        EXPECT_EQ(GameController::instance->winloseScript->loseMenu->activeSelf(), c.lost);
        if (c.loopDir < 0) {
            const std::vector<float> after = cellHeights();
            for (size_t i = 0; i < after.size(); ++i)
                EXPECT_NEAR(after[i] - before[i], boxesScript::kSlideStep, 1e-4f)
                    << "an upward slide is one step, at once";
        }
    }
}

// Bricks two per row in rows 0, 1 and 2; `destroyed` lists them in the order they broke.
TEST(BrickField, DestroyedBricksGoBackLowestFirstAndBeforeTheirRow) {
    struct Pos {
        int row, column;
    };
    // Bricks put back stand in front of those of their row that survived, and keep their breaking
    // order among themselves. With only (1,5) broken, row 1 becomes (1,5), (1,1); with every brick
    // broken, row 2 keeps (2,5) before (2,1).
    const struct {
        const char* what;
        std::vector<Pos> destroyed;
        std::vector<Pos> expected;
    } cases[] = {
        {"the highest row", {{2, 1}, {2, 5}}, {{0, 1}, {0, 5}, {1, 1}, {1, 5}, {2, 1}, {2, 5}}},
        {"a whole middle row", {{1, 5}, {1, 1}}, {{0, 1}, {0, 5}, {1, 5}, {1, 1}, {2, 1}, {2, 5}}},
        {"one brick of a row", {{1, 5}}, {{0, 1}, {0, 5}, {1, 5}, {1, 1}, {2, 1}, {2, 5}}},
        {"every brick",
         {{0, 1}, {2, 5}, {1, 1}, {0, 5}, {2, 1}, {1, 5}},
         {{0, 1}, {0, 5}, {1, 1}, {1, 5}, {2, 5}, {2, 1}}},
    };
    test::LevelFileWorld w;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w.play({seedOf({{0, 1}, {0, 5}, {1, 1}, {1, 5}, {2, 1}, {2, 5}}, 4)});
        // Start from the list as the level start leaves it, sorted by row then column.
        auto& boxes = field().boxes;
        boxes.clear();
        for (int row = 0; row < 3; ++row)
            for (int column : {1, 5}) boxes.emplace_back(tileAt(row, column));
        for (const Pos& p : c.destroyed) {
            const NodeRef r(tileAt(p.row, p.column));
            std::erase(boxes, r);
            field().destroyedBoxes.push_back(r);
        }
        field().destroyedBoxesToBoxes();
        EXPECT_TRUE(field().destroyedBoxes.empty());
        ASSERT_EQ(boxes.size(), c.expected.size());
        for (size_t i = 0; i < boxes.size(); ++i)
            EXPECT_EQ(boxes[i].get(), tileAt(c.expected[i].row, c.expected[i].column)) << "position " << i;
    }
}

TEST(BrickField, TakeBackRestoresStartOfRoundHealthAtRestWithThePlayColours) {
    test::LevelFileWorld w;
    // Each tile is row, column, type and value. For the exploding type 6 the value holds ten times
    // the health plus a last digit for its kind, so 50 means health 5.
    w.play({seedOf({{0, 0, 1, 10}, {0, 4, 1, 1}, {0, 8, 6, 50}, {1, 2, 1, 6}}, 4)});
    w->step(1);
    Node* ten = tileAt(0, 0);
    Node* one = tileAt(0, 4);
    Node* bomb = tileAt(0, 8);
    Node* untouched = tileAt(1, 2);
    auto* b10 = ten->getComponent<boxScript>();
    auto* bBomb = bomb->getComponent<boxScript>();
    const Color bombOutline = bBomb->sprites[0]->color;
    const Color untouchedOutline = untouched->getComponent<boxScript>()->sprites[0]->color;

    // Three hits take this brick from 10 to 7. The single hits below destroy the brick of health 1
    // but not the exploding one, so destroyedBoxes holds just one entry.
    for (int i = 0; i < 3; ++i) b10->hitFunc();
    bBomb->hitFunc();
    one->getComponent<boxScript>()->hitFunc();
    ASSERT_FALSE(one->activeSelf());
    ASSERT_EQ(field().destroyedBoxes.size(), 1u);
    // Mid-animation visuals: the restore must put them back whatever the hit left.
    ten->child(0)->child(0)->setLocalScale({0.5f, 0.5f, 1});
    ten->child(0)->child(3)->getComponent<SpriteRenderer>()->color = Color{1, 1, 1, 0.7f};
    ten->child(1)->child(0)->setLocalScale({0.02f, 0.02f, 1});

    field().geriAlBoxes();
    EXPECT_EQ(b10->health, 10);
    EXPECT_EQ(b10->healthText->text(), "10");
    // No frame is stepped after the take back and the scales are compared exactly, so the restore
    // has to assign the rest values at once; a tween towards them would fail.
    EXPECT_EQ(ten->child(0)->child(0)->localScale().x, 0.83f);
    EXPECT_EQ(ten->child(0)->child(0)->localScale().y, 0.83f);
    EXPECT_EQ(ten->child(0)->child(3)->getComponent<SpriteRenderer>()->color, (Color{1, 1, 1, 0}));
    EXPECT_EQ(ten->child(1)->child(0)->localScale().x, 0.009f);
    EXPECT_EQ(ten->child(1)->child(0)->localScale().y, 0.009f);
    // Health 10 is band 1 of the play rule (outline 1, glow 2), not the start rule's colour 4.
    EXPECT_EQ(b10->sprites[0]->color.r, field().startColor[1].r);
    EXPECT_EQ(b10->sprites[0]->color.g, field().startColor[1].g);
    EXPECT_EQ(b10->sprites[2]->color.g, field().glowColor[2].g);

    EXPECT_TRUE(one->activeSelf()) << "a brick destroyed in the volley comes back";
    EXPECT_EQ(one->getComponent<boxScript>()->health, 1);
    EXPECT_TRUE(field().destroyedBoxes.empty());
    EXPECT_NE(std::find(field().boxes.begin(), field().boxes.end(), NodeRef(one)), field().boxes.end());

    EXPECT_EQ(bBomb->health, 5);
    EXPECT_EQ(bBomb->sprites[0]->color, bombOutline) << "an exploding brick keeps its own colours";
    EXPECT_EQ(untouched->getComponent<boxScript>()->sprites[0]->color, untouchedOutline);
}

// The outline's inner edge is at 80% of its 0.7 sprite, at the face's rest scale.
constexpr float kFaceInside = 0.7f * boxScript::kFaceRestScale * 0.8f;

TEST(BrickField, EveryHealthFitsInsideTheBrickFace) {
    test::LevelFileWorld w;
    w.play(
        {seedOf({{0, 0, 1, 7}, {0, 1, 1, 88}, {0, 2, 1, 100}, {0, 3, 1, 999}, {0, 4, 1, 10000}, {0, 5, 6, 990}}, 4)});
    w->step(1);
    float twoDigits = 0;
    // Column 1, health 88, sets the reference font size before columns 2 to 4, with three to five
    // digits, are compared with it. Columns 0 and 5, the latter an exploding brick of health 99,
    // are checked for width alone.
    for (int column = 0; column < 6; ++column) {
        auto* b = tileAt(0, column)->getComponent<boxScript>();
        const float width = b->healthText->preferredWidth() * boxScript::kLabelRestScale;
        EXPECT_LE(width, kFaceInside) << "health " << b->health;
        if (column == 1) twoDigits = b->healthText->fontSize();
        if (column >= 2 && column <= 4) {
            EXPECT_LT(b->healthText->fontSize(), twoDigits) << "health " << b->health;
        }
    }
    // Coming down to two digits, the label grows back.
    auto* hundred = tileAt(0, 2)->getComponent<boxScript>();
    // 100 becomes 99. The exact match with column 1 means the size follows from the current health
    // and does not stay at the smaller one.
    hundred->hitFunc();
    EXPECT_EQ(hundred->healthText->fontSize(), twoDigits);
}

TEST(BrickField, TheSnapshotOfARoundIsWhatTheNextTakeBackRestores) {
    test::LevelFileWorld w;
    w.play({seedOf({{0, 0, 1, 10}}, 4)});
    w->step(1);
    auto* b = tileAt(0, 0)->getComponent<boxScript>();
    b->hitFunc();
    b->hitFunc();
    // The snapshot is taken at 8, after two hits. The third hit brings 7, and the take back
    // returns to 8, not to the 10 of the level start.
    field().setBoxesLastRoundHealths();
    b->hitFunc();
    field().geriAlBoxes();
    EXPECT_EQ(b->health, 8);
}

}  // namespace
}  // namespace nv
