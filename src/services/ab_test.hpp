#pragma once
// The game's remote configuration client: fetches at start, sets the in-app
// defaults once the analytics service's dependencies check out, activates what
// was fetched, and obtains the install's token without ever writing it out.
#include <functional>
#include <map>
#include <string>

#include "engine/core/scene_instance.hpp"
#include "sdk/analytics_sdk.hpp"

namespace nv {

class RemoteConfigSdk;
class InstallationsSdk;

class ABTest : public SceneInstance<ABTest> {
public:
    /// What fetchResult1 shows while a fetch runs.
    static constexpr const char* kFetching = "Fetching data1...";

    bool isRemoteConfigInitialized = false;
    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
    std::string fetchResult1;  // the value of "showInteristitialAfterRewardedAd" after a fetch
    std::string fetchResult2;
    /// Optional debug text; shown "fetchResult1 fetchResult2" after each fetch.
    std::function<void(const std::string&)> fetchText;

    /// Uses the three services, which must outlive this client and its copies.
    ABTest(AnalyticsSdk& analytics, RemoteConfigSdk& remote, InstallationsSdk& installations)
        : analytics_(&analytics), remote_(&remote), installations_(&installations) {}
    ABTest(const ABTest& o);

    /// The in-app defaults: "isGift" "no", "LevelType" "Type1", "showInteristitialAfterRewardedAd" "dontshow".
    static const std::map<std::string, std::string>& defaults();

    /// Fetches, then checks the analytics dependencies and, when they are available, sets the
    /// defaults and obtains the install's token.
    void start() override;

    /// Fetches again (the debug button).
    void fetch() { FetchDataAsync(); }
    /// Fetches with no cache, then runs FetchComplete.
    void FetchDataAsync();
    /// Shows the values, and after a successful fetch activates it and shows them again.
    void FetchComplete();
    /// Takes the active "showInteristitialAfterRewardedAd" into fetchResult1 and tells the scene's listener.
    void setRemoteConfigValues();
    /// The active string value of `key` ("" when the service fails or knows no value).
    std::string stringValue(const std::string& key) const;

private:
    void initialize();

    AnalyticsSdk* analytics_;
    RemoteConfigSdk* remote_;
    InstallationsSdk* installations_;
};

}  // namespace nv
