/*
 * Answers review requests and launches before the call returns, counting both on one shared
 * instance that serves both accessors.
 */
#include "sdk/local_review_sdk.hpp"

#include "engine/core/log.hpp"

namespace nv {

LocalReviewSdk& localReviewSdk() {
    static LocalReviewSdk sdk;
    return sdk;
}

ReviewSdk& reviewSdk() { return localReviewSdk(); }

void LocalReviewSdk::requestReviewFlow(std::function<void(ReviewInfo, bool)> done) {
    ++requests;
    // The running count doubles as the id, so the first request gets 1, even when it is answered
    // as failed.
    if (done) done(ReviewInfo{requests}, !failRequests);
}

void LocalReviewSdk::launchReviewFlow(ReviewInfo info, std::function<void(bool)> done) {
    ++launches;
    logInfo("review dialog {} shown", info.id);
    if (done) done(true);
}

}  // namespace nv
