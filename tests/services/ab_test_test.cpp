/*
 * Runs the ABTest remote configuration client in a small world against local services, and against
 * services that throw. One world step starts the client, which covers the dependency check, a
 * fetch, the defaults and a request for an installations token; the tests then read its fields,
 * the captured log and the files in a temporary folder. The client is reachable through
 * ABTest::instance while it lives, and it refers to the service objects it was given, so those
 * have to outlast the use made of them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/world.hpp"
#include "log_capture.hpp"
#include "sdk/local_sdks.hpp"
#include "services/ab_test.hpp"
#include "services/analytics_events.hpp"
#include "services/remote_fetch_listener.hpp"
#include "services/test_script.hpp"
#include "temp_dir.hpp"
#include "test_world.hpp"

namespace nv {
namespace {

// Stands in for the wheel, which refreshes when remote values arrive.
class FetchCounter : public BehaviourOf<FetchCounter>, public RemoteFetchListener {
public:
    int calls = 0;
    void onFetch() override { ++calls; }
};

// The local installations service, remembering the token it handed out.
class SpyInstallations final : public InstallationsSdk {
public:
    // Keeps a copy of the token so a test can search the log and files for it; last stays empty
    // while no token has been requested.
    std::string getToken(bool forceRefresh) override { return last = inner.getToken(forceRefresh); }
    LocalInstallations inner;
    std::string last;
};

class ABTestTest : public ::testing::Test {
protected:
    // The world goes first, because its components refer to sdks and spy.
    void TearDown() override { world.reset(); }
    /// Starts a client in the scene on the services of `dataDir` (the temp folder by default).
    ABTest* startClient(RemoteConfigSdk* remote = nullptr, InstallationsSdk* install = nullptr,
                        AnalyticsSdk* analytics = nullptr) {
        // A null argument selects the fixture's own service, so a test can replace one and keep
        // the rest.
        ABTest* ab = world->createNode("remote config")
                         ->addComponent<ABTest>(analytics ? *analytics : sdks.analytics,
                                                remote ? *remote : sdks.remoteConfig, install ? *install : spy);
        // The client does its start-up work in this step, so callers get it with the first fetch
        // already handled.
        world->step(1);
        return ab;
    }
    test::TempDir dir;
    LocalSdks sdks{dir.path()};
    SpyInstallations spy;
    std::unique_ptr<World> world = test::makeWorld();
};

TEST_F(ABTestTest, StartSetsTheDefaultsAndTakesWhatTheFileHolds) {
    struct Case {
        const char* name;
        std::optional<std::string> file;
        const char* isGift;
        const char* levelType;
        const char* showAfterRewarded;
        const char* fetchResult;  // read before the defaults are set
        int listenerCalls;        // once per shown result: before and after an activation
        const char* logMentions;
    };
    // The good file leaves out LevelType, so Type1 must still come from the defaults beside the
    // two fetched values.
    const Case cases[] = {
        {"no file", std::nullopt, "no", "Type1", "dontshow", "", 1, "remote_config.json not found"},
        {"malformed file", std::string("{\"isGift\":"), "no", "Type1", "dontshow", "", 1,
         "warning Remote configuration fetch failed: remote_config.json is not valid JSON"},
        {"good file", std::string(R"({"isGift": "yes", "showInteristitialAfterRewardedAd": "show"})"), "yes", "Type1",
         "show", "show", 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir caseDir;
        if (c.file) caseDir.write("remote_config.json", *c.file);
        LocalSdks caseSdks(caseDir.path());
        auto* counter = world->createNode("wheel")->addComponent<FetchCounter>();
        std::string shown;
        test::LogCapture log;
        ABTest* ab =
            world->createNode("remote config")->addComponent<ABTest>(caseSdks.analytics, caseSdks.remoteConfig, spy);
        // Must be attached before the step below, since the result is shown while the client
        // starts.
        ab->fetchText = [&shown](const std::string& s) { shown = s; };
        world->step(1);

        EXPECT_EQ(ABTest::instance, ab);
        EXPECT_EQ(ab->dependencyStatus, DependencyStatus::Available);
        EXPECT_TRUE(ab->isRemoteConfigInitialized);
        EXPECT_EQ(ab->stringValue("isGift"), c.isGift);
        EXPECT_EQ(ab->stringValue("LevelType"), c.levelType);
        EXPECT_EQ(ab->stringValue("showInteristitialAfterRewardedAd"), c.showAfterRewarded);
        EXPECT_EQ(ab->fetchResult1, c.fetchResult);
        // The shown text is the result plus a space: "show " for the good file, a lone space for
        // the others.
        EXPECT_EQ(shown, std::string(c.fetchResult) + " ");
        EXPECT_EQ(counter->calls, c.listenerCalls);
        EXPECT_TRUE(log.contains(c.logMentions)) << log.text();
        // Both nodes go before the next case: the client refers to caseSdks, which ends with this
        // pass, and a leftover counter or instance would mix into the next case.
        world->destroyImmediate(ab->node());
        world->destroyImmediate(counter->node());
        EXPECT_EQ(ABTest::instance, nullptr);
    }
}

TEST_F(ABTestTest, TheDebugButtonFetchesAgain) {
    ABTest* ab = startClient();
    EXPECT_EQ(ab->stringValue("showInteristitialAfterRewardedAd"), "dontshow");
    dir.write("remote_config.json", R"({"showInteristitialAfterRewardedAd": "show"})");
    // The button script is given no pointer to the client, so it has to find the running one
    // itself.
    world->createNode("debug")->addComponent<testScript>()->debugFetch();
    EXPECT_EQ(ab->fetchResult1, "show");
    EXPECT_EQ(ab->stringValue("showInteristitialAfterRewardedAd"), "show");
}

TEST_F(ABTestTest, UnresolvedDependenciesLeaveTheDefaultsUnset) {
    // A plain file at the path used as the data folder keeps the services from having a folder
    // there.
    dir.write("blocked", "");
    LocalSdks blocked(dir.path() / "blocked");
    test::LogCapture log;
    // The installations service stays the spy, so its empty token shows that start-up stopped
    // before that request.
    ABTest* ab = startClient(&blocked.remoteConfig, nullptr, &blocked.analytics);
    EXPECT_EQ(ab->dependencyStatus, DependencyStatus::UnavailableMissing);
    EXPECT_TRUE(log.contains("error Could not resolve all analytics dependencies: UnavailableMissing")) << log.text();
    EXPECT_FALSE(ab->isRemoteConfigInitialized);
    // The default would be no; an empty string shows that it was not set.
    EXPECT_EQ(ab->stringValue("isGift"), "");
    EXPECT_TRUE(spy.last.empty());  // no token is asked for
}

// One object plays the three services, so a single instance makes the whole client fail. With
// dependencies false the check itself throws; with true the check passes and each later call
// throws.
class ThrowingServices final : public AnalyticsSdk, public RemoteConfigSdk, public InstallationsSdk {
public:
    explicit ThrowingServices(bool dependencies) : dependencies_(dependencies) {}
    DependencyStatus checkAndFixDependencies() override {
        if (!dependencies_) throw std::runtime_error("no services");
        return DependencyStatus::Available;
    }
    void logEvent(const std::string&) override { throw std::runtime_error("down"); }
    void setDefaults(const std::map<std::string, std::string>&) override { throw std::runtime_error("down"); }
    FetchStatus fetch(std::chrono::seconds) override { throw std::runtime_error("down"); }
    FetchStatus lastFetchStatus() const override { throw std::runtime_error("down"); }
    bool activate() override { throw std::runtime_error("down"); }
    std::string getString(const std::string&) const override { throw std::runtime_error("down"); }
    std::string getToken(bool) override { throw std::runtime_error("down"); }

private:
    bool dependencies_;
};

TEST_F(ABTestTest, FailingServicesAreLoggedAndIgnored) {
    struct Case {
        const char* name;
        bool dependencies;
        const char* mentions[3];
    };
    const Case cases[] = {
        {"every call fails",
         true,
         {"warning Remote configuration fetch failed: down", "warning Setting the remote configuration defaults failed",
          "warning Installations token request failed"}},
        {"dependency check fails",
         false,
         {"warning Analytics dependency check failed: no services",
          "error Could not resolve all analytics dependencies: UnavailableOther",
          "Reading a remote configuration value"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThrowingServices services(c.dependencies);
        test::LogCapture log;
        ABTest* ab = nullptr;
        EXPECT_NO_THROW(ab = startClient(&services, &services, &services));
        // Even where the dependency check passes, failing to set the defaults must leave the
        // client uninitialised.
        EXPECT_FALSE(ab->isRemoteConfigInitialized);
        EXPECT_EQ(ab->stringValue("isGift"), "");
        EXPECT_NO_THROW(ab->fetch());
        for (const char* m : c.mentions) EXPECT_TRUE(log.contains(m)) << m << "\n" << log.text();
        EXPECT_FALSE(log.contains("Installations token obtained"));
        // The client refers to services, so it must be destroyed before that object leaves scope.
        world->destroyImmediate(ab->node());
    }
}

TEST_F(ABTestTest, TheTokenIsObtainedButNeverWrittenOut) {
    dir.write("remote_config.json", R"({"isGift": "yes"})");
    test::LogCapture log;
    startClient();
    // These events give the search below an analytics file with content to look through.
    analyticsEvents events(sdks.analytics, sdks.usage);
    events.logEvent_LevelMode();
    events.logLevelStart(0);

    // Without a real token the searches below would prove nothing.
    ASSERT_EQ(spy.last.size(), 32u);
    EXPECT_TRUE(log.contains("info Installations token obtained"));
    EXPECT_FALSE(log.contains(spy.last));
    ASSERT_FALSE(dir.read("analytics.jsonl").empty());
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(dir.read(name).find(spy.last), std::string::npos) << name;
    }
}

}  // namespace
}  // namespace nv
