#include "engine/core/spread_choice.hpp"

#include <algorithm>

namespace nv {

void SpreadChoice::note(bool spread, double secondsPerBody) {
    roundTime_[spread] += secondsPerBody;
    ++roundSteps_[spread];
    ++stepInRound_;
    if (stepInRound_ > trialSteps_ && spread == preferSpread_) {
        watchTime_ += secondsPerBody;
        if (++watchSteps_ == kWatchSteps) {
            // A mean over a few dozen steps, so one step that waited for a descheduled worker ends nothing.
            const bool slower = roundSteps_[!spread] > 0 && watchTime_ / kWatchSteps > mean(!spread);
            watchTime_ = 0;
            watchSteps_ = 0;
            if (slower) {
                // The round's mean would still hold the kept way's earlier, faster steps: the trials decide.
                preferSpread_ = !preferSpread_;
                roundLength_ = kRoundSteps;
                trialSteps_ = kTrialSteps;
                startRound();
                return;
            }
        }
    }
    if (stepInRound_ >= roundLength_) endRound();
}

void SpreadChoice::endRound() {
    if (roundSteps_[0] > 0 && roundSteps_[1] > 0) {
        const bool spreadFaster = mean(true) <= mean(false);
        const double winner = mean(spreadFaster), loser = mean(!spreadFaster);
        const bool clear = spreadFaster == preferSpread_ && loser >= winner * kClearWin;
        roundLength_ = clear ? std::min(roundLength_ * 2, kLongestRound) : kRoundSteps;
        trialSteps_ = clear ? kClearTrialSteps : kTrialSteps;
        preferSpread_ = spreadFaster;
    }
    startRound();
}

void SpreadChoice::startRound() {
    stepInRound_ = 0;
    roundTime_[0] = roundTime_[1] = 0;
    roundSteps_[0] = roundSteps_[1] = 0;
    watchTime_ = 0;
    watchSteps_ = 0;
}

}  // namespace nv
