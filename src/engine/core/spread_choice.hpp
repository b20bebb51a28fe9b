#pragma once
// Whether a physics step spreads its flights over the worker threads or keeps them on the caller.
//
// Spreading pays only while the workers get cores: on a machine busy with other work they may wait for one,
// and the step waits for them. So steps are timed both ways and the faster way kept. A round of steps tries
// the other way for its first few steps, then keeps to the way that was faster over the round. Each trial
// of a way that loses by far costs a slow step, so while the same way keeps winning clearly the rounds grow
// longer and try the other way fewer times; a round ends early when the kept way has grown slower than this
// round's trials of the other.
namespace nv {

class SpreadChoice {
public:
    static constexpr int kRoundSteps = 128;     // the first round's length, and after a close or changed result
    static constexpr int kLongestRound = 4096;  // rounds double up to this while one way keeps winning clearly
    static constexpr int kTrialSteps = 8;       // steps a round tries the other way, at its start
    static constexpr int kClearTrialSteps = 2;  // as many after a clear win: a far slower way shows it at once
    static constexpr int kWatchSteps = 32;      // kept steps whose mean is held against the trials' now and then
    static constexpr double kClearWin = 1.5;    // the loser's time over the winner's that lengthens the rounds

    /// Whether the next step should spread.
    bool spreadNext() const { return stepInRound_ < trialSteps_ ? !preferSpread_ : preferSpread_; }
    /// Takes a step's time per body, spread or not.
    void note(bool spread, double secondsPerBody);
    /// The way the rounds now keep to, and the length of the current round.
    bool prefersSpread() const { return preferSpread_; }
    int roundLength() const { return roundLength_; }

private:
    void endRound();
    void startRound();
    double mean(bool spread) const { return roundTime_[spread] / roundSteps_[spread]; }

    bool preferSpread_ = true;
    int roundLength_ = kRoundSteps;
    int trialSteps_ = kTrialSteps;
    int stepInRound_ = 0;
    double roundTime_[2] = {0, 0};  // seconds per body this round, one thread [0] and spread [1]
    int roundSteps_[2] = {0, 0};
    double watchTime_ = 0;  // the kept way's last few steps
    int watchSteps_ = 0;
};

}  // namespace nv
