/*
 * Checks what reaches analytics.jsonl and the log when the game reports an event. The fixture
 * joins an event sender to file-backed services in a temporary folder; most tests call the sender,
 * read the file back and compare the parsed lines in call order. Both services append to the same
 * file, so a line's "service" field tells them apart. The last test swaps in services that cannot
 * write or that throw, and looks at the log instead.
 */
#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "log_capture.hpp"
#include "sdk/local_sdks.hpp"
#include "services/analytics_events.hpp"
#include "temp_dir.hpp"

namespace nv {
namespace {

// An absent or empty file gives no lines, so a lost event shows up as a wrong count. A newline at
// the end adds no entry, but a blank line in between would reach the parser and throw.
std::vector<nlohmann::json> linesOf(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));  // throws if not JSON
    return lines;
}

class AnalyticsEventsTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse: the folder must exist before the
    // services get its path, and the services before the sender gets them.
    test::TempDir dir;
    LocalSdks sdks{dir.path()};
    analyticsEvents events{sdks.analytics, sdks.usage};
};

TEST_F(AnalyticsEventsTest, EachMethodSendsItsEventAsOneJsonLine) {
    using Method = void (analyticsEvents::*)();
    struct Case {
        Method method;
        const char* name;
    };
    const Case cases[] = {
        {&analyticsEvents::logEvent_getCoin_ad, "getCoin_Ad"},
        {&analyticsEvents::logEvent_getCoin_free, "getCoin_Free"},
        {&analyticsEvents::logEvent_AddMoreBalls_Ad, "addMoreballsWithAd"},
        {&analyticsEvents::logEvent_MoreBalls_Free, "MoreBalls_Free"},
        {&analyticsEvents::logEvent_AlttanSil, "AlttanSil"},
        {&analyticsEvents::logEvent_PatlayanTop, "PatlayanTop"},
        {&analyticsEvents::logEvent_SekenTop, "SekenTop"},
        {&analyticsEvents::logEvent_10thCark, "10thCark"},
        {&analyticsEvents::logEvent_10thCark_Ad, "10thCark_Ad"},
        {&analyticsEvents::logEvent_DailyCark, "DailyCark"},
        {&analyticsEvents::logEvent_DailyCark_Ad, "DailyCark_Ad"},
        {&analyticsEvents::logEvent_GetGift, "GetGift"},
        {&analyticsEvents::logEvent_GetGift_Ad, "GetGift_Ad"},
        {&analyticsEvents::logEvent_RollForBall_100, "RollForBall_100"},
        {&analyticsEvents::logEvent_RollForBall_250, "RollForBall_250"},
        {&analyticsEvents::logEvent_RollForBall_500, "RollForBall_500"},
        {&analyticsEvents::logEvent_UnlimitedMode, "UnlimitedMode"},
        {&analyticsEvents::logEvent_LevelMode, "LevelMode"},
    };
    for (const Case& c : cases) (events.*c.method)();

    const std::vector<nlohmann::json> lines = linesOf(dir.read("analytics.jsonl"));
    // Fatal on a mismatch, because the loop below uses one index for both the lines and the table.
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["event"], cases[i].name);
        EXPECT_EQ(lines[i]["service"], "analytics");
        EXPECT_TRUE(lines[i]["time"].is_string());
        EXPECT_FALSE(lines[i].contains("params"));
    }
}

// Levels count from 0 in the calls and from 1 in the file: 0 is sent as 1, and 4 as 5.
TEST_F(AnalyticsEventsTest, LevelEventsCarryTheLevelNumberThePlayerSees) {
    events.logLevelStart(0);
    events.logLevelComplete(4);
    const std::vector<nlohmann::json> lines = linesOf(dir.read("analytics.jsonl"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["service"], "usage");
    EXPECT_EQ(lines[0]["event"], "level_start");
    EXPECT_EQ(lines[0]["params"], (nlohmann::json{{"level_index", 1}}));
    EXPECT_EQ(lines[1]["event"], "level_complete");
    EXPECT_EQ(lines[1]["params"], (nlohmann::json{{"level_index", 5}}));
}

// Adding 1 to the largest int is undefined behaviour in C++, so the shift to a 1-based number has
// to leave that one value as it is.
TEST_F(AnalyticsEventsTest, TheLevelNumberStopsAtTheIntegersEndInsteadOfOverflowing) {
    events.logLevelStart(std::numeric_limits<int>::max());
    const std::vector<nlohmann::json> lines = linesOf(dir.read("analytics.jsonl"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["params"], (nlohmann::json{{"level_index", std::numeric_limits<int>::max()}}));
}

TEST_F(AnalyticsEventsTest, TheLevelModeEventAlsoWritesTheLog) {
    test::LogCapture log;
    events.logEvent_LevelMode();
    EXPECT_TRUE(log.contains("info level mode"));
}

// The byte 0xff occurs in no UTF-8 text, and the JSON library's dump throws on such input by
// default. The test wants one parseable line and leaves open what takes the byte's place.
TEST_F(AnalyticsEventsTest, ANameThatIsNotUtf8StillMakesAJsonLine) {
    events.logEvent(std::string("bad\xff") + "name");
    const std::vector<nlohmann::json> lines = linesOf(dir.read("analytics.jsonl"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0]["event"].is_string());
}

TEST_F(AnalyticsEventsTest, APlainNameMakesTheJsonWritersLineAndQuotesOrBackslashesAreEscaped) {
    events.logEvent_AlttanSil();
    const std::string odd = "say \"hi\" \\ now";
    events.logEvent(odd);
    std::istringstream in(dir.read("analytics.jsonl"));
    std::string plain, escaped;
    ASSERT_TRUE(std::getline(in, plain));
    ASSERT_TRUE(std::getline(in, escaped));
    // Byte for byte what the JSON writer makes of the same line.
    EXPECT_EQ(nlohmann::json::parse(plain).dump(), plain);
    // Parsing must give back the same quotes and backslash; an unescaped quote would end the
    // string early and make the line invalid.
    EXPECT_EQ(nlohmann::json::parse(escaped)["event"], odd);
}

// Serves as both services at once. The event call throws an int, which has no message and is not a
// std::exception, so a handler for that type alone would let it through; the level call throws an
// exception whose text has to reach the log.
class ThrowingAnalytics final : public AnalyticsSdk, public UsageAnalyticsSdk {
public:
    DependencyStatus checkAndFixDependencies() override { throw 7; }
    void logEvent(const std::string&) override { throw 7; }
    void customEvent(const std::string&, const UsageParams&) override { throw std::runtime_error("offline"); }
};

TEST(AnalyticsEventsFailure, AFailingServiceIsLoggedAndIgnored) {
    // A plain file where the data folder should be: nothing can be written under it.
    test::TempDir dir;
    dir.write("blocked", "");
    LocalSdks blocked(dir.path() / "blocked");
    ThrowingAnalytics throwing;
    struct Case {
        const char* name;
        AnalyticsSdk& sdk;
        UsageAnalyticsSdk& usage;
        const char* eventMentions;
        const char* levelMentions;
    };
    const Case cases[] = {
        {"unwritable data folder", blocked.analytics, blocked.usage, "analytics.jsonl cannot be opened",
         "analytics.jsonl cannot be opened"},
        {"throwing service", throwing, throwing, "unknown error", "offline"},
    };
    // A new sender and a new capture for each case keep one case's warnings from satisfying the
    // next one's checks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        analyticsEvents events(c.sdk, c.usage);
        test::LogCapture log;
        EXPECT_NO_THROW(events.logEvent_AlttanSil());
        EXPECT_NO_THROW(events.logLevelStart(2));
        EXPECT_TRUE(log.contains("warning Analytics event \"AlttanSil\" failed")) << log.text();
        EXPECT_TRUE(log.contains(c.eventMentions)) << log.text();
        EXPECT_TRUE(log.contains("warning Usage analytics event \"level_start\" failed")) << log.text();
        EXPECT_TRUE(log.contains(c.levelMentions)) << log.text();
    }
}

}  // namespace
}  // namespace nv
