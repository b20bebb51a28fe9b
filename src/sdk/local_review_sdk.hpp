#pragma once
#include "sdk/review_sdk.hpp"

namespace nv {

/// Answers every request at once; a launch is logged and counted (no store to rate in on a desktop).
class LocalReviewSdk : public ReviewSdk {
public:
    void requestReviewFlow(std::function<void(ReviewInfo, bool)> done) override;
    void launchReviewFlow(ReviewInfo info, std::function<void(bool)> done) override;
    int requests = 0;
    int launches = 0;
    bool failRequests = false;  ///< tests: the service answers with an error
};

/// The stand-in behind reviewSdk(), for tests to inspect.
LocalReviewSdk& localReviewSdk();

}  // namespace nv
