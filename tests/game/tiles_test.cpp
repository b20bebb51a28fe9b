#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/rigidbody_2d.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "field/aiming.hpp"
#include "field/box_script.hpp"
#include "field/boxes_script.hpp"
#include "field/firlatici_script.hpp"
#include "field/light_script.hpp"
#include "field/plus_script.hpp"
#include "field/power_up_button.hpp"
#include "field/power_up_script.hpp"
#include "field/shoot_sc.hpp"
#include "game/game_controller.hpp"
#include "game/playtest_seed.hpp"
#include "game/set_camera.hpp"
#include "game_world.hpp"
#include "services/pref_keys.hpp"

namespace nv {
namespace {

// A level laid out from a seed of the last cells: `rows` are the bottom rows, top first, 9 pairs each.
test::GameWorld playSeed(const std::string& cells, int balls) {
    PlaytestSeed::set(cells + "," + std::to_string(balls));
    auto g = test::makeGameWorld({.activeLevel = 1});
    PlaytestSeed::clear();
    return g;
}

// Sends one pooled ball into `target` from 15 world units away along `dir` (up by default).
Node* throwBallAt(Node* target, Vec2 dir = {0, 1}) {
    ShootSc* s = ShootSc::instance;
    Node* ball = s->ballList.front().get();
    ball->setActive(true);
    ball->setPosition(target->position() - Vec3{dir.x * 15, dir.y * 15, 0});
    auto* rb = ball->getComponent<Rigidbody2D>();
    rb->setBodyType(BodyType::Dynamic);
    rb->setVelocity(dir * 240.0f);
    return ball;
}

template <class T>
Node* firstTile() {
    for (const NodeRef& r : boxesScript::instance->others)
        if (Node* n = r.get(); n && n->getComponent<T>()) return n;
    return nullptr;
}

TEST(Tiles, APlusTwoTileCollectedByOneBallAddsTwoBallsFromTheNextVolley) {
    // Bottom row: a +2 tile in the middle, a brick at the left so the level does not end.
    auto g = playSeed("1,50,0,0,0,0,0,0,10,0,0,0,0,0,0,0,0,0", 12);
    Node* plus = firstTile<plusScript>();
    ASSERT_NE(plus, nullptr);
    EXPECT_EQ(plus->getComponent<plusScript>()->plusCount, 2);
    throwBallAt(plus);
    g->step(20);
    EXPECT_FALSE(plus->activeSelf()) << "a collected plus tile is switched off at once";
    EXPECT_EQ(ShootSc::instance->ballshootCount, 14);
}

TEST(Tiles, TheBallsPickupsCanAddAreBuiltAtTheStartAndTakenWhenTheyAreAdded) {
    for (const bool skinChanged : {false, true}) {
        SCOPED_TRACE(skinChanged ? "the skin changed before the volley end" : "the same skin");
        // A +1 and a +2 tile beside a brick: three balls may come.
        auto g = playSeed("1,50,0,0,0,0,9,0,10,0,0,0,0,0,0,0,0,0", 12);
        ShootSc* s = ShootSc::instance;
        Node* container = s->balls.get();
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(s->ballList.size(), 12u);
        // The pickups' three, and what a volley can be granted while aiming: the more-balls power-up and
        // the ad's balls.
        const int grants =
            powerUpScript::instance->button(powerUpScript::instance->moreBalls)->plus + GameController::kAdBalls;
        EXPECT_EQ(s->spareBalls(), 3 + grants);
        const int built = container->childCount();
        for (int i = 0; i < built; ++i) EXPECT_FALSE(container->child(i)->activeSelf()) << "spares stay hidden";

        Node* plus = nullptr;
        for (const NodeRef& r : boxesScript::instance->others)
            if (Node* n = r.get(); n && n->compareTag("10")) plus = n;
        ASSERT_NE(plus, nullptr);
        throwBallAt(plus);
        g->step(20);
        ASSERT_EQ(s->ballshootCount, 14);
        if (skinChanged) {
            ASSERT_GT(s->ballTemplates.size(), 1u);
            g->prefs().setInt(key::currentBall, 1);
        }
        s->yenitoplarEkle();  // what the volley end does
        EXPECT_EQ(s->ballList.size(), 14u);
        // A spare of another skin is passed over, so that balls keep the skin of the launcher.
        EXPECT_EQ(s->spareBalls(), (skinChanged ? 3 : 1) + grants);
        EXPECT_EQ(container->childCount(), skinChanged ? built + 2 : built);
        for (const NodeRef& r : s->ballList) EXPECT_NE(r.get(), nullptr);
    }
}

TEST(Tiles, ALauncherTileThrowsABallUpwardWithin45Degrees) {
    auto g = playSeed("1,50,0,0,0,0,0,0,7,0,0,0,0,0,0,0,0,0", 3);
    Node* thrower = firstTile<firlaticiScript>();
    ASSERT_NE(thrower, nullptr);
    Node* ball = throwBallAt(thrower);
    auto* rb = ball->getComponent<Rigidbody2D>();
    for (int i = 0; i < 12 && !thrower->getComponent<firlaticiScript>()->touched; ++i) g->step();
    ASSERT_TRUE(thrower->getComponent<firlaticiScript>()->touched);
    // Inside the tile the ball is stopped and thrown again every step; look once it is out.
    g->step(6);
    const Vec2 v = rb->velocity();
    EXPECT_GT(v.y, 0);
    EXPECT_LE(std::fabs(std::atan2(v.x, v.y)) * kRad2Deg, 45.0f + 1e-3f);
    EXPECT_NEAR(v.length(), 240.0f, 1.0f) << "thrown with the launch push";
}

TEST(Tiles, AColumnLightningHitsTheLiveBricksOfItsColumnOnly) {
    // Column 4 from the top: a brick of 1, a brick of 5, the lightning tile, a brick of 5; one brick elsewhere.
    std::string seed;
    const char* rows[4] = {"0,0,0,0,0,0,0,0,1,1,0,0,0,0,0,0,0,0", "0,0,0,0,0,0,0,0,1,5,0,0,0,0,0,0,0,0",
                           "0,0,0,0,0,0,0,0,8,0,0,0,0,0,0,0,0,0", "1,7,0,0,0,0,0,0,1,5,0,0,0,0,0,0,0,0"};
    for (const char* r : rows) seed += (seed.empty() ? "" : ",") + std::string(r);
    auto g = playSeed(seed, 3);
    Node* light = firstTile<lightScript>();
    ASSERT_NE(light, nullptr);
    auto* ls = light->getComponent<lightScript>();
    EXPECT_TRUE(ls->strikesColumn());
    EXPECT_FALSE(ls->strikesRow());
    EXPECT_EQ(ls->inlineBoxes.size(), 3u);
    throwBallAt(light, {1, 0});  // along the tile's empty row, so no brick is in the way
    for (int i = 0; i < 12 && !ls->touched; ++i) g->step();
    ASSERT_TRUE(ls->touched);
    int sevens = 0, fours = 0;
    for (const NodeRef& r : boxesScript::instance->boxes)
        if (auto* b = r->getComponent<boxScript>()) {
            if (b->health == 7) ++sevens;
            if (b->health == 4) ++fours;
        }
    EXPECT_EQ(sevens, 1) << "the brick in another column is not struck";
    EXPECT_EQ(fours, 2) << "the brick of 1 broke and the one after it was still struck";
}

TEST(Tiles, ALightningTileThatReachesTheBaseWallVanishesWithoutStriking) {
    auto g = playSeed("1,5,0,0,0,0,8,1,0,0,0,0,0,0,0,0,0,0", 3);
    Node* light = firstTile<lightScript>();
    ASSERT_NE(light, nullptr);
    // Bring its cell down to the lowest place a row reaches, two slides below the bottom row.
    Node* cell = light->parent();
    cell->setLocalPosition({cell->localPosition().x, boxesScript::kLevelBottom - 2 * boxesScript::kSlideStep, 0});
    g->step(3);
    EXPECT_FALSE(light->activeSelf());
    EXPECT_FALSE(light->getComponent<lightScript>()->touched);
    EXPECT_EQ(boxesScript::instance->boxes.front()->getComponent<boxScript>()->health, 5);
}

TEST(Tiles, ACrossLightningHitsItsRowAndColumnOncePerBall) {
    // The tile in the middle of the bottom row of three; bricks of 9 around it in its row and column.
    const std::string seed =
        "0,0,0,0,0,0,0,0,1,9,0,0,0,0,0,0,0,0,"
        "1,9,0,0,0,0,0,0,8,2,0,0,0,0,0,0,1,9,"
        "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";
    auto g = playSeed(seed, 3);
    Node* light = firstTile<lightScript>();
    ASSERT_NE(light, nullptr);
    auto* ls = light->getComponent<lightScript>();
    EXPECT_EQ(ls->inlineBoxes.size(), 3u);
    throwBallAt(light);
    for (int i = 0; i < 12 && !ls->touched; ++i) g->step();
    ASSERT_TRUE(ls->touched);
    for (const NodeRef& r : boxesScript::instance->boxes) EXPECT_EQ(r->getComponent<boxScript>()->health, 8);
}

TEST(Tiles, EachLightningBeamSpansItsRowOrColumnOfTheFieldExactly) {
    // Tiles that strike both lines, in the first and in the last column: the beams of one near an edge
    // must still reach the far edge, and none may run out over the interface.
    for (const char* cells : {"8,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,9", "1,9,0,0,0,0,0,0,0,0,0,0,0,0,0,0,8,2"}) {
        SCOPED_TRACE(cells);
        auto g = playSeed(cells, 3);
        Node* light = firstTile<lightScript>();
        ASSERT_NE(light, nullptr);
        auto* ls = light->getComponent<lightScript>();
        throwBallAt(light);
        for (int i = 0; i < 12 && !ls->touched; ++i) g->step();
        ASSERT_TRUE(ls->touched);
        const Aiming* aim = Aiming::instance;
        const float top = aim->ustCizgi->position().y, bottom = aim->altCizgi->position().y;
        const float left = setCamera::instance->solCizgi->position().x;
        const float right = setCamera::instance->sagCizgi->position().x;
        auto extent = [](Node* beam) {
            const Vec2 size = beam->getComponent<SpriteRenderer>()->size;
            const Vec3 s = beam->lossyScale(), c = beam->position();
            return Rect{c.x - size.x * s.x * 0.5f, c.y - size.y * s.y * 0.5f, size.x * s.x, size.y * s.y};
        };
        const Rect column = extent(ls->newLight.get()), row = extent(ls->newLightYana.get());
        EXPECT_NEAR(column.y, bottom, 1e-2f);
        EXPECT_NEAR(column.y + column.h, top, 1e-2f);
        EXPECT_NEAR(column.x + column.w * 0.5f, light->position().x, 1e-3f);
        EXPECT_NEAR(row.x, left, 1e-2f);
        EXPECT_NEAR(row.x + row.w, right, 1e-2f);
        EXPECT_NEAR(row.y + row.h * 0.5f, light->position().y, 1e-3f);
    }
}

TEST(Tiles, UsedTilesGoAtTheVolleyEndUnlessItWasTakenBack) {
    for (const bool takenBack : {false, true}) {
        auto g = playSeed("1,50,0,0,0,0,0,0,7,0,0,0,10,0,0,0,0,0", 12);
        Node* thrower = firstTile<firlaticiScript>();
        Node* plus = firstTile<plusScript>();
        ASSERT_NE(thrower, nullptr);
        ASSERT_NE(plus, nullptr);
        throwBallAt(plus);
        g->step(10);
        throwBallAt(thrower);
        g->step(10);
        ASSERT_TRUE(thrower->getComponent<firlaticiScript>()->touched);
        GameController::instance->geriAlindi = takenBack;
        GameController::instance->checkEveryRound();
        const auto& others = boxesScript::instance->others;
        const bool kept = std::find(others.begin(), others.end(), NodeRef(thrower)) != others.end();
        EXPECT_EQ(kept, takenBack);
        EXPECT_EQ(thrower->activeSelf(), takenBack);
        if (takenBack) {
            EXPECT_FALSE(thrower->getComponent<firlaticiScript>()->touched);
        }
        EXPECT_EQ(ShootSc::instance->ballshootCount, 14) << "a take-back keeps a collected plus tile's balls";
        EXPECT_EQ(ShootSc::instance->ballcount, takenBack ? 12 : 14);
    }
}

}  // namespace
}  // namespace nv
