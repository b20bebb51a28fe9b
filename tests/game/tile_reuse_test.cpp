// The endless mode's recycled rows hand their tiles to the next rows: a reused
// brick shows and counts as a fresh one, a reused lightning tile strikes its new
// lines, and rows of play build no tile.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/gfx/animation.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/gfx/text.hpp"
#include "field/box_script.hpp"
#include "field/boxes_script.hpp"
#include "field/light_script.hpp"
#include "game/game_controller.hpp"
#include "game/row_builder.hpp"
#include "game/tile_pool.hpp"
#include "game_world.hpp"
#include "log_capture.hpp"

namespace nv {
namespace {

boxesScript& field() { return *boxesScript::instance; }
GameController& game() { return *GameController::instance; }

// What a player sees of a brick and what play reads of it.
struct BrickLook {
    int health, healthOnLastRound;
    std::string label;
    float fontSize;
    Color outline, glow;
    Vec3 faceScale, labelScale;
    float flashAlpha;
    bool shown, animating;
    std::string name;
};

BrickLook lookOf(Node* n) {
    auto* b = n->getComponent<boxScript>();
    Node* body = n->child(0);
    Node* label = n->child(1)->child(0);
    return {b->health,
            b->healthOnLastRound,
            b->healthText->text(),
            b->healthText->fontSize(),
            b->sprites[0]->color,
            b->sprites[2]->color,
            body->child(0)->localScale(),
            label->localScale(),
            body->child(3)->getComponent<SpriteRenderer>()->color.a,
            n->activeSelf(),
            n->getComponent<Animation>()->isPlaying(),
            n->name};
}

void expectSameLook(const BrickLook& a, const BrickLook& b) {
    EXPECT_EQ(a.health, b.health);
    EXPECT_EQ(a.healthOnLastRound, b.healthOnLastRound);
    EXPECT_EQ(a.label, b.label);
    EXPECT_FLOAT_EQ(a.fontSize, b.fontSize);
    EXPECT_EQ(a.outline, b.outline);
    EXPECT_EQ(a.glow, b.glow);
    EXPECT_EQ(a.faceScale, b.faceScale);
    EXPECT_EQ(a.labelScale, b.labelScale);
    EXPECT_FLOAT_EQ(a.flashAlpha, b.flashAlpha);
    EXPECT_EQ(a.shown, b.shown);
    EXPECT_EQ(a.animating, b.animating);
    EXPECT_EQ(a.name, b.name);
}

// Two empty cells of the bottom row, shown: where the tests put bricks of their own.
std::vector<Node*> emptyCells(int n) {
    std::vector<Node*> out;
    Node* f = game().BoxesGO.get();
    for (int i = f->childCount() - 1; i >= 0 && static_cast<int>(out.size()) < n; --i)
        if (f->child(i)->childCount() == 0) out.push_back(f->child(i));
    return out;
}

TEST(TileReuse, ABrickFromARowGoneShowsAndCountsAsAFreshBrickOfItsNewHealth) {
    // One and two digits at full size, three shrunk; the colour bands of each.
    for (const int health : {1, 7, 150}) {
        SCOPED_TRACE(health);
        auto g = test::makeGameWorld({.activeLevel = -1, .settleFrames = 2});
        const std::vector<Node*> cells = emptyCells(2);
        ASSERT_EQ(cells.size(), 2u);
        // A brick played as in a volley: hit (its animation running, its colours changed) and broken.
        Node* played = field().boxes.front().get();
        auto* b = played->getComponent<boxScript>();
        b->health = 3;
        b->hitFunc();
        b->hitFunc();
        g->step(1);
        b->hitFunc();
        ASSERT_FALSE(played->activeSelf()) << "broken";
        std::erase(field().boxes, NodeRef(played));
        ASSERT_TRUE(game().tilePool().give(played));

        Node* reused = game().rows().createBox(1, health, cells[0]);
        ASSERT_EQ(reused, played) << "the row gone's brick is taken first";
        Node* tpl = game().boxTypes[0].get();
        Node* fresh = g->instantiate(*tpl, cells[1]);
        fresh->setActive(true);
        fresh->name = "box";
        fresh->getComponent<boxScript>()->health = health;
        g->step(2);
        expectSameLook(lookOf(reused), lookOf(fresh));
        EXPECT_EQ(reused->parent(), cells[0]);
        EXPECT_EQ(reused->localPosition(), Vec3{});
    }
}

TEST(TileReuse, RowsOfAnEndlessRunTakeTheTilesReadiedAndRecycledAndBuildNone) {
    auto g = test::makeGameWorld({.activeLevel = -1, .settleFrames = 2});
    // Every brick, pickup and launcher tile there is: in the field and waiting in the pool.
    std::set<Node*> readied;
    auto keptKinds = [](Node* n) {
        const auto* b = n->getComponent<boxScript>();
        return !b || !b->isExplosive;
    };
    for (const auto* list : {&field().boxes, &field().others})
        for (const NodeRef& r : *list)
            if (Node* n = r.get(); keptKinds(n)) readied.insert(n);
    Node* pool = game().node()->find("tilePool");
    ASSERT_NE(pool, nullptr);
    for (int i = 0; i < pool->childCount(); ++i) readied.insert(pool->child(i));
    test::LogCapture log;
    // A player who breaks every brick of each volley: the rows keep coming, the bottom one recycled from the tenth.
    for (int volley = 0; volley < 25; ++volley) {
        const std::vector<NodeRef> live = field().boxes;
        for (const NodeRef& r : live)
            if (Node* n = r.get(); n && n->activeSelf()) {
                auto* b = n->getComponent<boxScript>();
                b->health = 1;
                b->hitFunc();
            }
        game().checkEveryRound();
        g->step(40);
        for (const auto* list : {&field().boxes, &field().others})
            for (const NodeRef& r : *list)
                if (Node* n = r.get()) {
                    EXPECT_TRUE(readied.count(n)) << "line " << game().currentLine << ": a tile built in play";
                }
        // A lightning tile strikes the bricks of its own lines where it stands now, none of a row it was in.
        for (const NodeRef& r : field().others) {
            Node* n = r.get();
            auto* light = n ? n->getComponent<lightScript>() : nullptr;
            if (!light || !n->activeInHierarchy()) continue;
            for (const NodeRef& b : light->inlineBoxes)
                if (Node* brick = b.get(); brick && brick->activeInHierarchy()) {
                    const bool column = light->strikesColumn() && brick->position().x == n->position().x;
                    const bool row = light->strikesRow() && brick->position().y == n->position().y;
                    EXPECT_TRUE(column || row) << "line " << game().currentLine << ": a brick off its lines";
                }
        }
    }
    EXPECT_GT(game().currentLine, 20);
    EXPECT_FALSE(log.contains("building tiles in play"));
    EXPECT_TRUE(game().isgamerunning());
}

}  // namespace
}  // namespace nv
