#include "engine/core/spread_choice.hpp"

#include <gtest/gtest.h>

namespace nv {
namespace {

// Steps `steps` times with the given cost per body of each way; returns how many steps spread.
int run(SpreadChoice& choice, int steps, double oneThread, double spread) {
    int spreadSteps = 0;
    for (int i = 0; i < steps; ++i) {
        const bool s = choice.spreadNext();
        spreadSteps += s;
        choice.note(s, s ? spread : oneThread);
    }
    return spreadSteps;
}

TEST(SpreadChoice, KeepsTheFasterWayAndTriesTheOtherLessOftenTheClearerItWins) {
    struct Case {
        const char* what;
        double oneThread, spread;
        bool prefersSpread;
        int slowStepsAtMost;  // of 10000: steps that went the slower way
    };
    const Case cases[] = {
        // Trials of a far slower way cost a slow step each: rounds grow until they are rare.
        {"spread three times faster", 3.0, 1.0, true, 60},
        {"one thread three times faster", 1.0, 3.0, false, 60},
        // Close results keep the rounds short, so a change is seen soon.
        {"spread a little faster", 1.1, 1.0, true, 700},
    };
    for (const Case& c : cases) {
        SpreadChoice choice;
        const int spreadSteps = run(choice, 10000, c.oneThread, c.spread);
        EXPECT_EQ(choice.prefersSpread(), c.prefersSpread) << c.what;
        const int slowSteps = c.prefersSpread ? 10000 - spreadSteps : spreadSteps;
        EXPECT_LE(slowSteps, c.slowStepsAtMost) << c.what;
        EXPECT_GT(slowSteps, 0) << c.what << ": the other way is never tried again";
    }
}

TEST(SpreadChoice, CloseResultsKeepTheRoundsShort) {
    SpreadChoice choice;
    run(choice, 5000, 1.1, 1.0);
    EXPECT_EQ(choice.roundLength(), SpreadChoice::kRoundSteps);
}

TEST(SpreadChoice, AMachineGrownBusyGoesBackToOneThreadWithinAFewDozenSteps) {
    SpreadChoice choice;
    run(choice, 20000, 3.0, 1.0);  // rounds at their longest
    ASSERT_EQ(choice.roundLength(), SpreadChoice::kLongestRound);
    // Now the workers wait for cores: spreading is slower than one thread.
    int steps = 0;
    while (choice.prefersSpread() && steps < SpreadChoice::kLongestRound) {
        const bool s = choice.spreadNext();
        choice.note(s, s ? 5.0 : 3.0);
        ++steps;
    }
    EXPECT_FALSE(choice.prefersSpread());
    // At worst the rest of a round's trials and two windows of kept steps.
    EXPECT_LE(steps, SpreadChoice::kTrialSteps + 2 * SpreadChoice::kWatchSteps);
}

TEST(SpreadChoice, OneSlowStepAmongFastOnesChangesNothing) {
    SpreadChoice choice;
    run(choice, 20000, 3.0, 1.0);
    while (!choice.spreadNext()) choice.note(false, 3.0);  // past this round's trials
    choice.note(true, 30.0);                               // a worker was put aside once
    run(choice, SpreadChoice::kWatchSteps, 3.0, 1.0);
    EXPECT_TRUE(choice.prefersSpread());
}

}  // namespace
}  // namespace nv
