#pragma once
// The cooldown timer on a reward's button: greys and locks the button while
// the stored end lies ahead, shows the time left, and opens it again when the
// end has passed. While it runs it also counts on real time, so a device clock
// moved backwards neither grants early nor locks longer than the cooldown.
#include <cstdint>
#include <string>

#include "economy/cooldown_watch.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/node_ref.hpp"

namespace nv {

class Text;

class countdownScript : public BehaviourOf<countdownScript> {
public:
    static constexpr double kAvailablePoll = 0.1;
    static constexpr double kCountdownPoll = 1.0;

    bool isAdButton = false;
    double time = 0;  ///< seconds left; zero or negative once passed
    Text* timetext = nullptr;
    NodeRef infotext;
    std::string countdownType;                              ///< the watched cooldown's suffix
    int64_t cooldownSeconds = Cooldown::kFreeCoinsSeconds;  ///< the watched cooldown's length

    void start() override;
    void update() override;

    /// Reads the stored end and sets `time`.
    void controlBetweenTimes();
    void openButton();
    void closeButton();
    /// Every shown picture and text under child 1: white when true, grey when false.
    void imagesInteractable(bool state);
    /// True while the reward is cooling down.
    bool coolingDown() const { return state_ == State::CoolingDown; }

private:
    enum class State { Available, CoolingDown };
    void showTime();

    State state_ = State::Available;
    double nextPoll_ = 0;
    CooldownWatch watch_{Cooldown{}};
};

}  // namespace nv
