// The balls a volley is granted while the player aims (the more-balls power-up, the ad's balls) and the
// tripled volley after a fast slide come from the balls readied at the level's start: granting builds none.
// Past them, balls are built and it is said.
#include <gtest/gtest.h>

#include "engine/core/node.hpp"
#include "field/shoot_sc.hpp"
#include "log_capture.hpp"
#include "power_up_world.hpp"
#include "services/reward_payers.hpp"

namespace nv {
namespace {

using test::bar;
using test::buttonOf;
using test::game;
using test::PowerUpWorld;
using test::seedOf;

int ballsBuilt() { return ShootSc::instance->balls->childCount(); }

TEST(GrantedBalls, ThePowerUpAndTheAdsBallsComeFromTheBallsReadiedAtTheStart) {
    PowerUpWorld w;
    w.playWith(test::bricks(9, 5), 7, 500);
    const int built = ballsBuilt();
    test::LogCapture log;
    test::press(*w.game.world, bar().moreBalls.get());
    ASSERT_EQ(buttonOf(bar().moreBalls).lastPress(), PowerUpRefusal::None);
    ASSERT_TRUE(RewardPayers::pay("addBalls"));
    w->step(2);
    ShootSc* s = ShootSc::instance;
    const int granted = buttonOf(bar().moreBalls).plus + GameController::kAdBalls;
    EXPECT_EQ(s->ballcount, 7 + granted);
    EXPECT_GE(static_cast<int>(s->ballList.size()), 7 + granted) << "every ball of the volley is in the pool";
    EXPECT_EQ(ballsBuilt(), built) << "no ball was built for the grants";
    EXPECT_FALSE(log.contains("building more in play"));
}

TEST(GrantedBalls, TheFastSlidesTripledVolleyComesFromTheBallsReadiedAtTheStart) {
    // A brick high in the top row: the first volley's end slides the rows fast and triples the next volley.
    PowerUpWorld w;
    w.playWith({{16, 4, 1, 50}}, 5, 0);
    const int built = ballsBuilt();
    test::LogCapture log;
    game().checkEveryRound();
    w->step(2);
    EXPECT_EQ(ShootSc::instance->ballcount, 15);
    EXPECT_EQ(ballsBuilt(), built);
    EXPECT_FALSE(log.contains("building more in play"));
}

TEST(GrantedBalls, AVolleyPastWhatWasReadiedIsBuiltAndSaidOnce) {
    PowerUpWorld w;
    w.playWith(test::bricks(9, 5), 4, 0);
    ShootSc* s = ShootSc::instance;
    const int readied = static_cast<int>(s->ballList.size()) + s->spareBalls();
    test::LogCapture log;
    game().moreBallsGecici(readied);  // far more than any grant
    game().moreBallsGecici(readied);
    EXPECT_EQ(static_cast<int>(s->ballList.size()), 4 + 2 * readied);
    const std::string text = log.text();
    const size_t first = text.find("building more in play");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.find("building more in play", first + 1), std::string::npos) << "said once";
}

}  // namespace
}  // namespace nv
