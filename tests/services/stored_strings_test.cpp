// Preference keys, analytics names and remote keys are stored or counted
// outside the program: a rename of a constant must never change its string.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/analytics_event_names.hpp"
#include "services/pref_keys.hpp"

namespace nv {
namespace {

using Pin = std::pair<std::string, std::string_view>;

// The left side is the string as stored, written out by hand; the right side is the constant the
// program uses. Their names can differ, so go by the string: key::alttanSilStock is
// "alttanSil_Count" while key::alttanSilCount is "alttanSilCount". Only the underscore parts those
// two, and a mix-up would read one value in place of the other.
TEST(StoredStrings, PreferenceKeysNeverChange) {
    const std::vector<Pin> pins = {
        {"activeLevel", key::activeLevel},
        {"level", key::level},
        {"winLevel", key::winLevel},
        {"maxLineCount", key::maxLineCount},
        {"review", key::review},
        {"coin", key::coin},
        {"startCoin", key::startCoin},
        {"starterPack", key::starterPack},
        {"RemoveAds", key::removeAds},
        {"reklamcikar", key::reklamcikar},
        {"alttanSil_Count", key::alttanSilStock},
        {"patlayanTop_Count", key::patlayanTopStock},
        {"sekenTop_Count", key::sekenTopStock},
        {"moreBalls_Count", key::moreBallsStock},
        {"rewind_Count", key::rewindStock},
        {"alttanSilCount", key::alttanSilCount},
        {"bombCount", key::bombCount},
        {"moreBallsCount", key::moreBallsCount},
        {"sekenTopCount", key::sekenTopCount},
        {"currentBall", key::currentBall},
        {"buyABall", key::buyABall},
        {"starCoin", key::starCoin},
        {"mysteryGifts", key::mysteryGifts},
        {"AdcarkAlreadyGet", key::adcarkAlreadyGet},
        {"muted", key::muted},
        {"no_vibration", key::noVibration},
        {"sekentop", key::sekentop},
        {"dealDamage", key::dealDamage},
        {"", key::cooldownAdCoins},
        {"_free", key::cooldownFreeCoins},
        {"_wheel", key::cooldownWheel},
    };
    // A mismatch does not stop the loop, so one run reports every constant that changed.
    for (const auto& [stored, constant] : pins) EXPECT_EQ(stored, constant);
}

// Keys made from parts. The number goes last in buyBall, giving buyBall_17, but first in
// levelStars, giving 42_star; -1 goes in with its sign. A cooldown key is the field's name
// followed by the timer's suffix, so hour and _wheel make hour_wheel.
TEST(StoredStrings, BuiltKeysKeepTheirForm) {
    EXPECT_EQ("buyBall_0", key::buyBall(0));
    EXPECT_EQ("buyBall_17", key::buyBall(17));
    EXPECT_EQ("-1_star", key::levelStars(-1));
    EXPECT_EQ("42_star", key::levelStars(42));
    EXPECT_EQ("year", key::cooldown(key::cooldownFields[0], key::cooldownAdCoins));
    EXPECT_EQ("second_free", key::cooldown(key::cooldownFields[5], key::cooldownFreeCoins));
    EXPECT_EQ("hour_wheel", key::cooldown(key::cooldownFields[3], key::cooldownWheel));
    const std::vector<std::string> fields = {"year", "month", "day", "hour", "minute", "second"};
    // The position matters as well as the name: the calls above pick a field by index, 3 for hour
    // and 5 for second, so reordering the array would put a value under another field's key.
    for (size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(fields[i], key::cooldownFields[i]);
}

// Spelling and case count: the string is addMoreballsWithAd although the constant is
// addMoreBallsWithAd. level_index is the parameter sent with the two level events, while isGift
// and LevelType are keys looked up in remote_config.json, where a changed constant would miss the
// value and leave the default in force.
TEST(StoredStrings, AnalyticsAndRemoteNamesNeverChange) {
    const std::vector<Pin> pins = {
        {"getCoin_Ad", event::getCoinAd},
        {"getCoin_Free", event::getCoinFree},
        {"addMoreballsWithAd", event::addMoreBallsWithAd},
        {"MoreBalls_Free", event::moreBallsFree},
        {"AlttanSil", event::alttanSil},
        {"PatlayanTop", event::patlayanTop},
        {"SekenTop", event::sekenTop},
        {"10thCark", event::tenthCark},
        {"10thCark_Ad", event::tenthCarkAd},
        {"DailyCark", event::dailyCark},
        {"DailyCark_Ad", event::dailyCarkAd},
        {"GetGift", event::getGift},
        {"GetGift_Ad", event::getGiftAd},
        {"RollForBall_100", event::rollForBall100},
        {"RollForBall_250", event::rollForBall250},
        {"RollForBall_500", event::rollForBall500},
        {"UnlimitedMode", event::unlimitedMode},
        {"LevelMode", event::levelMode},
        {"level_start", event::levelStart},
        {"level_complete", event::levelComplete},
        {"level_index", event::levelIndexParameter},
        {"isGift", remote::isGift},
        {"LevelType", remote::levelType},
        {"showInteristitialAfterRewardedAd", remote::showInterstitialAfterRewardedAd},
    };
    for (const auto& [stored, constant] : pins) EXPECT_EQ(stored, constant);
}

}  // namespace
}  // namespace nv
