/*
 * Takes remote configuration values through fetching, activating and reading, with the service
 * calls wrapped in guardedSdkCall so that start can carry on after a failure. start fetches first
 * and sets the defaults only once the dependency check reports Available. Each fetch publishes the
 * values once before its status is looked at and again after a successful activation, so the
 * scene's listener can be told twice for one fetch.
 */
#include "services/ab_test.hpp"

#include <chrono>

#include <fmt/format.h>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "sdk/installations_sdk.hpp"
#include "sdk/remote_config_sdk.hpp"
#include "services/analytics_event_names.hpp"
#include "services/remote_fetch_listener.hpp"
#include "services/sdk_guard.hpp"

namespace nv {

// The copy shares the same service pointers, but its results, status and fetchText start from
// their initial values instead of being copied.
ABTest::ABTest(const ABTest& o)
    : SceneInstance(o), analytics_(o.analytics_), remote_(o.remote_), installations_(o.installations_) {}

const std::map<std::string, std::string>& ABTest::defaults() {
    static const std::map<std::string, std::string> values{
        {remote::isGift, "no"},
        {remote::levelType, "Type1"},
        {remote::showInterstitialAfterRewardedAd, "dontshow"},
    };
    return values;
}

void ABTest::start() {
    FetchDataAsync();
    // Starts as a failure, so a check that throws before assigning leaves the defaults unset.
    DependencyStatus status = DependencyStatus::UnavailableOther;
    guardedSdkCall("Analytics dependency check", [&] { status = analytics_->checkAndFixDependencies(); });
    dependencyStatus = status;
    if (status == DependencyStatus::Available)
        initialize();
    else
        logError("Could not resolve all analytics dependencies: {}", dependencyStatusName(status));
}

void ABTest::initialize() {
    if (guardedSdkCall("Setting the remote configuration defaults", [&] { remote_->setDefaults(defaults()); }))
        isRemoteConfigInitialized = true;
    // The token is a credential: it stays inside this call and only the fact is logged.
    if (guardedSdkCall("Installations token request", [&] { (void)installations_->getToken(true); }))
        logInfo("Installations token obtained");
}

void ABTest::FetchDataAsync() {
    fetchResult1 = kFetching;
    // Zero cache expiration: always read the current remote values.
    guardedSdkCall("Remote configuration fetch", [&] { (void)remote_->fetch(std::chrono::seconds(0)); });
    // Runs whatever the fetch did, because FetchComplete asks the service for the status itself.
    FetchComplete();
}

void ABTest::FetchComplete() {
    // This first pass replaces the fetching text with the value already active, which is what
    // remains if the fetch failed.
    setRemoteConfigValues();
    FetchStatus status = FetchStatus::Failure;
    guardedSdkCall("Reading the remote configuration fetch status", [&] { status = remote_->lastFetchStatus(); });
    if (status != FetchStatus::Success) return;
    // activate's own result is ignored: the values are read again even when it reports nothing
    // new.
    if (guardedSdkCall("Activating the fetched remote configuration", [&] { (void)remote_->activate(); }))
        setRemoteConfigValues();
}

void ABTest::setRemoteConfigValues() {
    // If the read throws, fetchResult1 keeps its earlier text, and the listener and debug text are
    // still updated.
    guardedSdkCall("Reading a remote configuration value",
                   [&] { fetchResult1 = remote_->getString(remote::showInterstitialAfterRewardedAd); });
    // A client without a node or world skips the listener.
    if (node() && node()->world())
        if (auto* listener = node()->world()->findObjectOfType<RemoteFetchListener>()) listener->onFetch();
    if (fetchText) fetchText(fetchResult1 + " " + fetchResult2);
}

std::string ABTest::stringValue(const std::string& key) const {
    // Stays empty if the read throws, which gives callers "" on failure.
    std::string value;
    guardedSdkCall(fmt::format("Reading the remote configuration value \"{}\"", key),
                   [&] { value = remote_->getString(key); });
    return value;
}

}  // namespace nv
