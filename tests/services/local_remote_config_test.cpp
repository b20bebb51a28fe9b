/*
 * Follows a remote configuration value from remote_config.json to the getter. The tests prepare a
 * temporary folder, set defaults where they need them, then call fetch, activate and getString in
 * that order. fetch reads and checks the file but leaves the visible values alone; activate makes
 * them visible and reports whether there was anything new. The failures tried here leave the
 * earlier values in place.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include <sys/stat.h>

#include "log_capture.hpp"
#include "sdk/local_remote_config.hpp"
#include "temp_dir.hpp"

namespace nv {
namespace {

using std::chrono::seconds;

// Neither default equals a value in the files below, so a result tells which source it came from.
const std::map<std::string, std::string> kDefaults{{"isGift", "no"}, {"LevelType", "Type1"}};

TEST(LocalRemoteConfigFetch, OnlyAGoodFileChangesTheValues) {
    struct Case {
        const char* name;
        std::optional<std::string> file;
        FetchStatus status;
        const char* isGift;
        const char* levelType;
        const char* logMentions;
    };
    // A good file replaces only the keys it holds with plain values: with just isGift in it,
    // LevelType stays Type1. An object or array as a value costs that key alone, not the whole
    // file. The 100000 brackets could exhaust the stack of a reader that recursed once per level.
    // The oversized file is over the limit because its padding alone already fills kMaxFileBytes.
    const Case cases[] = {
        {"absent file", std::nullopt, FetchStatus::Failure, "no", "Type1", "remote_config.json not found"},
        {"malformed JSON", std::string("{\"isGift\": \"yes\""), FetchStatus::Failure, "no", "Type1",
         "warning Remote configuration fetch failed: remote_config.json is not valid JSON"},
        {"empty file", std::string(""), FetchStatus::Failure, "no", "Type1", "is not valid JSON"},
        {"not an object", std::string("[\"yes\"]"), FetchStatus::Failure, "no", "Type1", "is not a JSON object"},
        {"good file", std::string(R"({"isGift": "yes"})"), FetchStatus::Success, "yes", "Type1", ""},
        {"numbers and booleans as text", std::string(R"({"isGift": true, "LevelType": 2})"), FetchStatus::Success,
         "true", "2", ""},
        {"nested value skipped", std::string(R"({"isGift": "yes", "LevelType": {"a": 1}})"), FetchStatus::Success,
         "yes", "Type1", "key \"LevelType\" skipped"},
        {"deep nesting skipped",
         R"({"isGift": "yes", "LevelType": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
         FetchStatus::Success, "yes", "Type1", "key \"LevelType\" skipped"},
        {"a key cannot forge a log line", std::string("{\"isGift\": \"yes\", \"a\\nwarning forged\": []}"),
         FetchStatus::Success, "yes", "Type1", "key \"a\\nwarning forged\" skipped"},
        {"too large", "{\"isGift\": \"yes\", \"pad\": \"" + std::string(LocalRemoteConfig::kMaxFileBytes, ' ') + "\"}",
         FetchStatus::Failure, "no", "Type1", "remote_config.json is larger than the 1 MiB allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        if (c.file) dir.write("remote_config.json", *c.file);
        LocalRemoteConfig config(dir.path());
        config.setDefaults(kDefaults);
        test::LogCapture log;
        EXPECT_EQ(config.fetch(seconds(0)), c.status);
        EXPECT_EQ(config.lastFetchStatus(), c.status);
        // After a failure there is nothing waiting to be made visible, so activate must return
        // false.
        EXPECT_EQ(config.activate(), c.status == FetchStatus::Success);
        EXPECT_EQ(config.getString("isGift"), c.isGift);
        EXPECT_EQ(config.getString("LevelType"), c.levelType);
        EXPECT_TRUE(log.contains(c.logMentions)) << log.text();
    }
}

// A path can exist without being a regular file, so its kind has to be settled before it is read.
// In both cases fetch returns Failure and the log names what was found.
TEST(LocalRemoteConfigFetch, APipeOrFolderInPlaceOfTheFileFailsAtOnce) {
    for (const bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "pipe" : "folder");
        test::TempDir dir;
        const auto path = dir.path() / LocalRemoteConfig::kFileName;
        if (pipe) {
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);  // no writer: a plain open would wait forever
        } else {
            std::filesystem::create_directory(path);
        }
        LocalRemoteConfig config(dir.path());
        config.setDefaults(kDefaults);
        test::LogCapture log;
        EXPECT_EQ(config.fetch(seconds(0)), FetchStatus::Failure);
        EXPECT_EQ(config.getString("isGift"), "no");
        EXPECT_TRUE(log.contains(pipe ? "remote_config.json is a pipe, not a regular file"
                                      : "remote_config.json is a folder, not a file"))
            << log.text();
    }
}

// Traces one value: still "no" after the fetch, "yes" after the first activate. The second
// activate returns false because nothing was fetched in between, and the value stays.
TEST(LocalRemoteConfigFetch, FetchedValuesWaitForActivation) {
    test::TempDir dir;
    dir.write("remote_config.json", R"({"isGift": "yes"})");
    LocalRemoteConfig config(dir.path());
    config.setDefaults(kDefaults);
    EXPECT_EQ(config.lastFetchStatus(), FetchStatus::NoFetchYet);
    ASSERT_EQ(config.fetch(seconds(0)), FetchStatus::Success);
    EXPECT_EQ(config.getString("isGift"), "no");
    EXPECT_TRUE(config.activate());
    EXPECT_EQ(config.getString("isGift"), "yes");
    EXPECT_FALSE(config.activate());
    EXPECT_EQ(config.getString("isGift"), "yes");
    EXPECT_EQ(config.getString("unknown"), "");
}

TEST(LocalRemoteConfigFetch, AFailedFetchKeepsTheActivatedValues) {
    test::TempDir dir;
    dir.write("remote_config.json", R"({"isGift": "yes"})");
    LocalRemoteConfig config(dir.path());
    config.fetch(seconds(0));
    config.activate();
    // Broken only after the good values are active, so the failed fetch has something to lose.
    dir.write("remote_config.json", "{ broken");
    EXPECT_EQ(config.fetch(seconds(0)), FetchStatus::Failure);
    EXPECT_FALSE(config.activate());
    EXPECT_EQ(config.getString("isGift"), "yes");
}

TEST(LocalRemoteConfigFetch, ACacheExpirationReusesARecentFetch) {
    test::TempDir dir;
    dir.write("remote_config.json", R"({"isGift": "first"})");
    LocalRemoteConfig config(dir.path());
    config.fetch(seconds(0));
    config.activate();
    dir.write("remote_config.json", R"({"isGift": "second"})");
    // The earlier fetch is younger than 3600 seconds, so this one reports success without taking
    // in the new file, and activate finds nothing new. An expiration of 0 accepts no earlier
    // fetch, so the next call picks up "second".
    EXPECT_EQ(config.fetch(seconds(3600)), FetchStatus::Success);
    EXPECT_FALSE(config.activate());
    EXPECT_EQ(config.getString("isGift"), "first");
    EXPECT_EQ(config.fetch(seconds(0)), FetchStatus::Success);
    EXPECT_TRUE(config.activate());
    EXPECT_EQ(config.getString("isGift"), "second");
}

}  // namespace
}  // namespace nv
