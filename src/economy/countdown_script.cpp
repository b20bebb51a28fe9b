#include "economy/countdown_script.hpp"

#include <cmath>

#include "engine/core/clock.hpp"
#include "engine/core/node.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/time.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/text.hpp"
#include "services/ads_hooks.hpp"

namespace nv {

namespace {
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};
// A poll lands a frame or so late; a jump smaller than this is not a clock change.
constexpr double kClockJumpSlack = 2.0;
}  // namespace

void countdownScript::start() {
    state_ = State::Available;
    nextPoll_ = 0;
    update();
}

void countdownScript::controlBetweenTimes() {
    const DateTime now = clock().now();
    const auto end = cooldown().end(prefs(), now);
    time = end ? static_cast<double>(end->secondsSince(now)) : 0.0;
}

void countdownScript::guardClockMovedBack() {
    // The stored end is unchanged but more time is left than real time allows: the clock went back.
    const DateTime now = clock().now();
    const auto raw = cooldown().storedEnd(prefs());
    if (!lastEnd_ || !raw || *raw != *lastEnd_) return;
    const double expected = lastLeft_ - (Behaviour::time().unscaledTime - lastReal_);
    if (static_cast<double>(raw->secondsSince(now)) <= expected + kClockJumpSlack) return;
    const DateTime fixed = now.addSeconds(static_cast<int64_t>(std::ceil(std::max(expected, 0.0))));
    cooldown().store(prefs(), fixed);
}

void countdownScript::update() {
    const double real = Behaviour::time().unscaledTime;
    if (real + 1e-6 < nextPoll_) return;
    if (state_ == State::CoolingDown) guardClockMovedBack();
    controlBetweenTimes();
    const bool adReady = !isAdButton || adsRewardedVideoReady();
    if (time > 0) {
        if (state_ == State::Available) {
            if (Node* info = infotext.get()) info->setActive(false);
            state_ = State::CoolingDown;
        }
        closeButton();
        showTime();
        nextPoll_ = real + kCountdownPoll;
    } else {
        if (state_ == State::CoolingDown) {
            showTime();
            state_ = State::Available;
        }
        if (adReady)
            openButton();
        else
            closeButton();
        nextPoll_ = real + kAvailablePoll;
    }
    lastEnd_ = cooldown().storedEnd(prefs());
    lastLeft_ = time;
    lastReal_ = real;
}

void countdownScript::showTime() {
    if (timetext) timetext->setText(countdownText(static_cast<int64_t>(time)));
}

void countdownScript::openButton() {
    if (Node* info = infotext.get()) info->setActive(true);
    if (auto* b = getComponent<Button>()) b->setInteractable(true);
    imagesInteractable(true);
    if (timetext) timetext->node()->setActive(false);
}

void countdownScript::closeButton() {
    if (timetext) timetext->node()->setActive(time > 0);
    if (Node* info = infotext.get()) info->setActive(false);
    if (auto* b = getComponent<Button>()) b->setInteractable(false);
    imagesInteractable(false);
}

void countdownScript::imagesInteractable(bool state) {
    Node* looks = node()->child(1);
    if (!looks) return;
    const Color c = state ? Color::white() : kGrey;
    for (Image* i : looks->getComponentsInChildren<Image>(false)) i->tint = c;
    for (Text* t : looks->getComponentsInChildren<Text>(false)) t->tint = c;
}

}  // namespace nv
