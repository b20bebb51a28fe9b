/*
 * Checks when house ads may open and how a shown ad ends. Text, or a settings.json in a temporary
 * folder, is turned into an AdSetting, which then decides from a time in seconds whether ads are
 * available. The later tests drive HouseAdScreen and LocalAdMediation by passing time to tick, so
 * delays and countdowns pass without waiting. Outcomes arrive through callbacks and are collected
 * in vectors, which shows both what was reported and how many times.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "log_capture.hpp"
#include "sdk/ad_setting.hpp"
#include "sdk/house_ad_screen.hpp"
#include "sdk/local_ad_mediation.hpp"
#include "temp_dir.hpp"

namespace nv {
namespace {

using Mode = AdSetting::Mode;

TEST(AdSetting, ParsesTheThreeFormsAndRefusesTheRest) {
    // The refused rows mark the limits of the form: a delay may be 0 but not negative, 1e9 is a
    // readable number yet too large, 12s has text left over after the number, and Always shows
    // that upper and lower case differ.
    const struct {
        const char* text;
        bool ok;
        Mode mode;
        double after;
    } cases[] = {
        {"always", true, Mode::Always, 0},
        {"never", true, Mode::Never, 0},
        {"after:30", true, Mode::After, 30},
        {"after:0.5", true, Mode::After, 0.5},
        {"after:0", true, Mode::After, 0},
        {"after:", false, {}, 0},
        {"after:-3", false, {}, 0},
        {"after:1e9", false, {}, 0},
        {"after:12s", false, {}, 0},
        {"after:nan", false, {}, 0},
        {"Always", false, {}, 0},
        {"", false, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto s = parseAdSetting(c.text, error);
        ASSERT_EQ(s.has_value(), c.ok);
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(s->mode, c.mode);
        EXPECT_DOUBLE_EQ(s->afterSeconds, c.after);
    }
}

TEST(AdSetting, AfterOpensAtItsDelay) {
    const AdSetting s{.mode = Mode::After, .afterSeconds = 10};
    // The delay itself counts as open: 9.9 is still short of 10, and exactly 10 is enough.
    EXPECT_FALSE(s.availableAt(9.9));
    EXPECT_TRUE(s.availableAt(10));
}

TEST(AdSetting, SettingsFileAbsentIsTheDefaultAndAnythingMalformedIsNever) {
    // A missing file or key is normal and stays quiet, while a present but unusable value turns
    // ads off and names the file in the log.
    const struct {
        const char* what;
        const char* text;  // null: no file
        Mode mode;
        bool reported;
    } cases[] = {
        {"no file", nullptr, Mode::Always, false},
        {"no ads key", R"({"other": 1})", Mode::Always, false},
        {"after", R"({"ads": "after:45"})", Mode::After, false},
        {"never", R"({"ads": "never"})", Mode::Never, false},
        {"bad json", R"({"ads": )", Mode::Never, true},
        {"not an object", R"(["always"])", Mode::Never, true},
        {"not a string", R"({"ads": true})", Mode::Never, true},
        {"bad value", R"({"ads": "sometimes"})", Mode::Never, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        if (c.text) dir.write("settings.json", c.text);
        test::LogCapture log;
        EXPECT_EQ(readAdSettingFile(dir.path()).mode, c.mode);
        EXPECT_EQ(log.contains("settings.json"), c.reported);
    }
}

TEST(AdSetting, AFolderOrAHugeFileInPlaceOfTheSettingsIsNeverReadAsSettings) {
    test::TempDir folder;
    std::filesystem::create_directory(folder.path() / "settings.json");
    EXPECT_EQ(readAdSettingFile(folder.path()).mode, Mode::Never);
    test::TempDir huge;
    // The text is valid JSON that asks for always, so Never has to come from its size, over 204800
    // characters.
    huge.write("settings.json", R"({"ads": "always", "pad": ")" + std::string(200 * 1024, 'x') + "\"}");
    EXPECT_EQ(readAdSettingFile(huge.path()).mode, Mode::Never);
}

TEST(HouseAdScreen, ClosesCompletedOnlyAfterItsCountdownAndReportsOnce) {
    HouseAdScreen screen;
    std::vector<bool> closes;
    ASSERT_TRUE(screen.show(HouseAdKind::RewardedVideo, 5, [&](bool done) { closes.push_back(done); }));
    EXPECT_FALSE(screen.show(HouseAdKind::Interstitial, 3, nullptr));  // one at a time
    screen.tick(2);
    // Closed after 2 of 5 seconds, the video reports false; the second close finds nothing open
    // and must add no entry.
    screen.close();
    screen.close();
    EXPECT_EQ(closes, std::vector<bool>{false});

    screen.setAutoClose(true);
    ASSERT_TRUE(screen.show(HouseAdKind::RewardedVideo, 5, [&](bool done) { closes.push_back(done); }));
    // 4.9 is short of the 5 seconds, and another 0.2 makes 5.1, so the screen closes by itself and
    // reports true.
    screen.tick(4.9);
    EXPECT_TRUE(screen.current().has_value());
    screen.tick(0.2);
    EXPECT_FALSE(screen.current().has_value());
    EXPECT_EQ(closes, (std::vector<bool>{false, true}));
}

TEST(LocalAdMediation, ReportsAvailabilityWhenTheDelayHasPassedAndNothingWhenNever) {
    for (const auto& [setting, expectAt] : {std::pair{AdSetting{.mode = Mode::After, .afterSeconds = 2}, 2.0},
                                            std::pair{AdSetting{.mode = Mode::Never}, -1.0}}) {
        HouseAdScreen screen;
        LocalAdMediation ads(setting, screen);
        std::vector<bool> events;
        ads.rewardedAvailabilityChanged = [&](bool a) { events.push_back(a); };
        ads.init("local");
        double t = 0;
        double seenAt = -1;
        // 200 ticks of 1/60 are about 3.3 seconds, enough to pass the 2 second delay; under Never
        // the loop runs out with seenAt still -1.
        for (int i = 0; i < 200 && seenAt < 0; ++i) {
            ads.tick(1.0 / 60);
            t += 1.0 / 60;
            if (!events.empty()) seenAt = t;
        }
        if (expectAt < 0) {
            EXPECT_TRUE(events.empty());
            ads.loadInterstitial();
            EXPECT_FALSE(ads.isInterstitialReady());
            ads.showRewardedVideo();
            EXPECT_FALSE(screen.current().has_value());
        } else {
            EXPECT_NEAR(seenAt, expectAt, 0.05);
            EXPECT_EQ(events, std::vector<bool>{true});
        }
    }
}

}  // namespace
}  // namespace nv
