/*
 * Plays small levels with chosen stocks and coins, presses the power-up buttons and reads back
 * what they show, refuse and animate. Stocks and coins live in the world's preference store, which
 * the bar, the shop and the tests share, so a change made through one must appear in the others.
 * Stocks are stored before the level starts, while later changes are checked either at once or
 * after a step. Animations are followed frame by frame, with start values taken before the press.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "economy/market_script.hpp"
#include "engine/core/camera.hpp"
#include "engine/gfx/text.hpp"
#include "power_up_world.hpp"

namespace nv {
namespace {

using test::bar;
using test::bricks;
using test::buttonOf;
using test::game;
using test::PowerUpWorld;

// What a button shows under it: its price, or "x" and its stock.
std::string shown(PowerUpButton& b) {
    // Exactly one of the two must be visible. Otherwise the returned sentence matches no expected
    // label, so the comparison fails and prints the reason.
    if (b.priceHolder()->activeSelf() == b.countLabel()->activeSelf()) return "price and count both shown or hidden";
    return b.priceHolder()->activeSelf() ? b.priceText()->text() : b.countText()->text();
}

TEST(PowerUpBar, ShowsEachStockOrItsPriceAndBothClearRowButtonsAgree) {
    const struct {
        int clear, bomb, bounce, more;
        std::vector<std::string> labels;  // both clear-row buttons, exploding, bouncing, more balls
    } cases[] = {
        {0, 0, 0, 0, {"100", "100", "75", "75", "150"}},
        {3, 1, 0, 2, {"x3", "x3", "x1", "75", "x2"}},
    };
    // A fresh world for each case keeps one case's stock out of the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.labels[0]);
        PowerUpWorld w;
        w.store().setInt(key::alttanSilStock, c.clear);
        w.store().setInt(key::patlayanTopStock, c.bomb);
        w.store().setInt(key::sekenTopStock, c.bounce);
        w.store().setInt(key::moreBallsStock, c.more);
        w.playWith(bricks(18, 3), 3, 0);
        ASSERT_TRUE(game().Powerups->activeSelf()) << "the bar is up before the first volley";
        // The order must match that of the labels, with the two clear-row buttons first.
        const NodeRef order[5] = {bar().alttanSil[0], bar().alttanSil[1], bar().patlayanTop, bar().sekenTop,
                                  bar().moreBalls};
        for (size_t i = 0; i < 5; ++i) EXPECT_EQ(shown(buttonOf(order[i])), c.labels[i]) << "button " << i;
    }
    // With no coins at all, the press can only be paid from the stock of 3. Both clear-row buttons
    // read that one stock, so pressing the second must also change the first.
    PowerUpWorld w;
    w.store().setInt(key::alttanSilStock, 3);
    w.playWith(bricks(18, 3), 3, 0);
    test::press(*w.game.world, bar().alttanSil[1].get());
    EXPECT_EQ(buttonOf(bar().alttanSil[1]).lastPress(), PowerUpRefusal::None);
    EXPECT_EQ(w.store().getInt(key::alttanSilStock), 2);
    EXPECT_EQ(shown(buttonOf(bar().alttanSil[0])), "x2") << "the other clear-row button follows";
    EXPECT_EQ(shown(buttonOf(bar().alttanSil[1])), "x2");
}

TEST(PowerUpBar, AShopGrantShowsOnTheButtonsAtOnce) {
    PowerUpWorld w;
    w.playWith(bricks(18, 3), 3, 0);
    ASSERT_NE(marketScript::instance, nullptr);
    // No frame is stepped between the grants and the checks, so the labels must be refreshed
    // within the call itself.
    marketScript::instance->giveItems(2, key::patlayanTopStock, {});
    marketScript::instance->giveItems(5, key::alttanSilStock, {});
    EXPECT_EQ(shown(buttonOf(bar().patlayanTop)), "x2");
    EXPECT_EQ(shown(buttonOf(bar().alttanSil[0])), "x5");
    EXPECT_EQ(shown(buttonOf(bar().alttanSil[1])), "x5");
}

TEST(PowerUpBar, APowerUpThatCannotBeUsedLooksDisabledAndSaysWhyWhenPressed) {
    PowerUpWorld w;
    // Ten coins are below the cheapest price, 75, and nothing is in stock, so all five buttons
    // must refuse.
    w.playWith(bricks(18, 3), 3, 10);
    w->step();
    const NodeRef all[5] = {bar().alttanSil[0], bar().alttanSil[1], bar().patlayanTop, bar().sekenTop, bar().moreBalls};
    for (const NodeRef& b : all) {
        EXPECT_TRUE(buttonOf(b).looksDisabled()) << b->name;
        EXPECT_EQ(buttonOf(b).refusal(), PowerUpRefusal::TooFewCoins) << b->name;
    }
    Node* bomb = bar().patlayanTop.get();
    PowerUpButton& button = buttonOf(bar().patlayanTop);
    // Taken before the press, since the shake and the flash change both and must end back at these
    // values.
    const Vec3 home = bomb->localPosition();
    const Color price = button.priceText()->color;
    test::press(*w.game.world, bomb);
    EXPECT_EQ(button.lastPress(), PowerUpRefusal::TooFewCoins);
    EXPECT_EQ(w.coins(), 10);
    EXPECT_GT(std::abs(bomb->localPosition().x - home.x), 0.5f) << "it shakes";
    EXPECT_GT(button.priceText()->color.r, button.priceText()->color.b) << "the price flashes red";
    w->step(45);
    EXPECT_FLOAT_EQ(bomb->localPosition().x, home.x) << "and comes to rest where it was";
    EXPECT_NEAR(button.priceText()->color.b, price.b, 1e-3f);

    // Written straight to the store, without the shop. 500 covers even the dearest button, 150, so
    // one frame must enable them all.
    w.store().setInt(key::coin, 500);
    w->step();
    for (const NodeRef& b : all) EXPECT_FALSE(buttonOf(b).looksDisabled()) << b->name;
}

TEST(PowerUpBar, AnArmedPowerUpSpinsItsRingAndMoreBallsThrowsTenLittleBallsToTheMainBall) {
    PowerUpWorld w;
    w.playWith(bricks(18, 3), 3, 500);
    Node* more = bar().moreBalls.get();
    // Counted before the press, to show later that the throw reuses nodes already there.
    const int children = more->childCount();
    test::press(*w.game.world, more);
    ASSERT_EQ(buttonOf(bar().moreBalls).lastPress(), PowerUpRefusal::None);
    EXPECT_EQ(ShootSc::instance->ballcount, 13) << "the button adds ten balls";
    Node* ring = buttonOf(bar().moreBalls).glowRing();
    EXPECT_TRUE(ring->activeSelf());

    // Follow every little ball from the press on (three frames have passed): each flies to the main ball.
    const Vec3 target = w->mainCamera->worldToScreenPoint(game().mainBall->position());
    // Balls are keyed by node, with the place each was last seen flying. Comparing this frame's
    // map with the previous one reveals which have started and which have gone.
    std::map<Node*, Vec3> last;
    int seen = 0;
    const float turn0 = ring->localRotation();
    for (int frame = 0; frame < 90; ++frame) {
        std::map<Node*, Vec3> now;
        for (int i = 0; i < more->childCount(); ++i)
            if (Node* c = more->child(i); c->name == "fakeBall" && c->activeSelf()) now[c] = c->position();
        for (const auto& [ball, at] : now)
            if (!last.count(ball)) ++seen;
        // A ball that has gone is judged by its position one frame earlier, just short of the
        // target, hence the 40 pixels of tolerance.
        for (const auto& [ball, at] : last)
            if (!now.count(ball)) {
                EXPECT_FALSE(ball->activeSelf()) << "a little ball is put away once it has flown";
                EXPECT_NEAR(at.x, target.x, 40.0f) << "a little ball vanishes at the main ball";
                EXPECT_NEAR(at.y, target.y, 40.0f);
            }
        EXPECT_LE(now.size(), 2u) << "one every 0.1 s, each gone after 0.1 s";
        last = std::move(now);
        if (frame == 15) {
            EXPECT_NEAR(ring->localScale().x, powerUpScript::kRingScale, 1e-4f);
        }
        w->step();
    }
    EXPECT_GE(seen, 9) << "ten in all (the first may have come and gone during the press)";
    // Ten balls at 0.1 s apart are done in about 1.1 s, or 66 frames, well within the 90 followed.
    EXPECT_TRUE(last.empty());
    EXPECT_EQ(more->childCount(), children) << "the little balls were built with the bar; throwing them builds none";
    // 90 frames at 60 a second are 1.5 s, which makes 54 degrees.
    EXPECT_NEAR(ring->localRotation() - turn0, 36.0f * 90.0f / 60.0f, 1.0f) << "36 degrees a second";
}

}  // namespace
}  // namespace nv
