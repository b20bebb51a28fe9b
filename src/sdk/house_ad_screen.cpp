/*
 * Holds at most one ad: show starts it, tick counts it down, and close removes it and tells the
 * listener whether the countdown had ended.
 */
#include "sdk/house_ad_screen.hpp"

#include <algorithm>
#include <utility>

namespace nv {

bool HouseAdScreen::show(HouseAdKind kind, double seconds, Closed closed) {
    if (ad_) return false;
    // A negative time becomes 0, so such an ad counts as completed at once.
    ad_ = Ad{.kind = kind, .secondsLeft = std::max(0.0, seconds)};
    closed_ = std::move(closed);
    return true;
}

void HouseAdScreen::tick(double realDelta) {
    if (!ad_) return;
    ad_->secondsLeft = std::max(0.0, ad_->secondsLeft - realDelta);
    if (autoClose_ && ad_->secondsLeft <= 0) close();
}

void HouseAdScreen::close() {
    if (!ad_) return;
    const bool completed = ad_->secondsLeft <= 0;
    ad_.reset();
    // Taken out first: the listener may show the next ad.
    Closed done = std::exchange(closed_, nullptr);
    if (done) done(completed);
}

}  // namespace nv
