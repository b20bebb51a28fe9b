#pragma once
// The full-screen house ad the local ad services show: a countdown of real
// time, then a close button. The game draws it from `current()`; a headless run
// closes it by itself when the countdown is over.
#include <functional>
#include <optional>
#include <string>

namespace nv {

enum class HouseAdKind { RewardedVideo, Interstitial, AppOpen };

class HouseAdScreen {
public:
    struct Ad {
        HouseAdKind kind = HouseAdKind::Interstitial;
        double secondsLeft = 0;  ///< real seconds until it may be closed
    };
    /// Called once when the ad closes; `completed` is false when it was closed before its countdown ended.
    using Closed = std::function<void(bool completed)>;

    /// Shows an ad of `kind` for `seconds`; false (and nothing shown) while another one is up.
    bool show(HouseAdKind kind, double seconds, Closed closed);
    const std::optional<Ad>& current() const { return ad_; }
    /// Runs the countdown; with auto-close the ad closes once it is over.
    void tick(double realDelta);
    /// The close button, or the player leaving: completed only once the countdown is over.
    void close();
    /// Headless runs close every ad at the end of its countdown.
    void setAutoClose(bool on) { autoClose_ = on; }

private:
    std::optional<Ad> ad_;
    Closed closed_;
    bool autoClose_ = false;
};

}  // namespace nv
