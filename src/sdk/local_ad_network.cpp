/*
 * Holds at most one app-open ad as a flag: a load sets or clears it by the ads setting, and a show
 * spends it.
 */
#include "sdk/local_ad_network.hpp"

namespace nv {

void LocalAdNetwork::loadAppOpenAd(std::function<void(const std::string& error)> done) {
    // With no clock function the setting is asked about second 0.
    held_ = initialised_ && setting_.availableAt(elapsed_ ? elapsed_() : 0);
    if (done) done(held_ ? "" : "no ad to show");
}

void LocalAdNetwork::showAppOpenAd(std::function<void(const std::string& error)> closed) {
    if (!held_) {
        if (closed) closed("no ad is held");
        return;
    }
    held_ = false;
    // The callback is captured by copy because it is needed again below if the screen refuses.
    const bool shown = screen_.show(HouseAdKind::AppOpen, kAppOpenSeconds, [closed](bool) {
        if (closed) closed("");
    });
    if (!shown && closed) closed("another ad is on the screen");
}

}  // namespace nv
