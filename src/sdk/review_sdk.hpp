#pragma once
// The in-app review service: ask for the review flow, then launch it. The
// local stand-in answers at once and counts what was asked of it.
#include <functional>
#include <memory>

namespace nv {

struct ReviewInfo {
    int id = 0;
};

class ReviewSdk {
public:
    virtual ~ReviewSdk() = default;
    /// Asks for a review flow; `done(info, ok)` is called when the answer comes.
    virtual void requestReviewFlow(std::function<void(ReviewInfo, bool)> done) = 0;
    /// Shows the rating dialog of `info`; `done(ok)` is called when it closes.
    virtual void launchReviewFlow(ReviewInfo info, std::function<void(bool)> done) = 0;
};

/// The review service of this build.
ReviewSdk& reviewSdk();

}  // namespace nv
