#pragma once
// Every key of the preference store. The strings are saved data: a rename here
// would orphan every player's progress, so they never change (some are
// misspelt or Turkish on purpose; tests pin each one).
#include <string>
#include <string_view>

namespace nv::key {

// Level progress.
inline constexpr const char* activeLevel = "activeLevel";    // level index being played; -1 the endless mode
inline constexpr const char* level = "level";                // number of unlocked levels
inline constexpr const char* winLevel = "winLevel";          // levels won
inline constexpr const char* maxLineCount = "maxLineCount";  // best endless line
inline constexpr const char* review = "review";              // read after a review request; never written

// Coins, power-up stock and ads.
inline constexpr const char* coin = "coin";
inline constexpr const char* startCoin = "startCoin";      // 1 once the starting coins were added
inline constexpr const char* starterPack = "starterPack";  // 1 once the starter pack was granted
inline constexpr const char* removeAds = "RemoveAds";
inline constexpr const char* reklamcikar = "reklamcikar";  // alternating interstitial flag
inline constexpr const char* alttanSilStock = "alttanSil_Count";
inline constexpr const char* patlayanTopStock = "patlayanTop_Count";
inline constexpr const char* sekenTopStock = "sekenTop_Count";
inline constexpr const char* moreBallsStock = "moreBalls_Count";
inline constexpr const char* rewindStock = "rewind_Count";
// Written by the pack purchase only; nothing reads them.
inline constexpr const char* alttanSilCount = "alttanSilCount";
inline constexpr const char* bombCount = "bombCount";
inline constexpr const char* moreBallsCount = "moreBallsCount";
inline constexpr const char* sekenTopCount = "sekenTopCount";

// Ball skins.
inline constexpr const char* currentBall = "currentBall";
inline constexpr const char* buyABall = "buyABall";  // skins won by rolling

// Wheel and cooldowns.
inline constexpr const char* starCoin = "starCoin";
inline constexpr const char* adcarkAlreadyGet = "AdcarkAlreadyGet";

// Mystery gift.
inline constexpr const char* mysteryGifts = "mysteryGifts";  // gift visits won on tenth levels, not yet begun

// Settings and play state.
inline constexpr const char* muted = "muted";
inline constexpr const char* noVibration = "no_vibration";
inline constexpr const char* sekentop = "sekentop";  // the bouncing ball is armed; not "sekenTop_Count"
inline constexpr const char* dealDamage = "dealDamage";

// Keys built at run time.
/// "buyBall_" + the skin number: 1 when the skin is owned.
inline std::string buyBall(int skin) { return "buyBall_" + std::to_string(skin); }
/// The level index + "_star": the best star count of that level (index -1 too).
inline std::string levelStars(int levelIndex) { return std::to_string(levelIndex) + "_star"; }

/// The suffixes of the three cooldowns.
inline constexpr const char* cooldownAdCoins = "";
inline constexpr const char* cooldownFreeCoins = "_free";
inline constexpr const char* cooldownWheel = "_wheel";
/// The six calendar fields a cooldown end is stored in, each followed by the cooldown's suffix.
inline constexpr const char* cooldownFields[6] = {"year", "month", "day", "hour", "minute", "second"};
/// A calendar field's key for one cooldown, e.g. "hour_wheel".
inline std::string cooldown(std::string_view field, std::string_view suffix) {
    return std::string(field) + std::string(suffix);
}

}  // namespace nv::key
