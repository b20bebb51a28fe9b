/*
 * Polls one cooldown and switches a reward button between locked and open. Each due poll refreshes
 * the time left through the watch, then sets the button, its tint and its labels to match, and
 * picks the next poll: one second while counting down, a tenth of a second otherwise. An ad button
 * also needs a video ready before it opens.
 */
#include "economy/countdown_script.hpp"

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
}  // namespace

void countdownScript::start() {
    state_ = State::Available;
    // Zero makes the poll due at once, so the call below sets the button's look during start.
    nextPoll_ = 0;
    update();
}

void countdownScript::controlBetweenTimes() {
    watch_.setCooldown({countdownType, cooldownSeconds});
    time = watch_.secondsLeft(prefs(), clock().now(), Behaviour::time().unscaledTime);
}

void countdownScript::update() {
    const double real = Behaviour::time().unscaledTime;
    // The small tolerance keeps rounding from pushing a due poll to the next frame.
    if (real + 1e-6 < nextPoll_) return;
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
            // The label is brought to 0:00:00 before it is hidden, so no old time stays in it.
            showTime();
            state_ = State::Available;
        }
        if (adReady)
            openButton();
        else
            closeButton();
        nextPoll_ = real + kAvailablePoll;
    }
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
    // The label shows only for a running cooldown; a button locked for want of a video has no time
    // to count.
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
