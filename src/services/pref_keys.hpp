#pragma once
// Every key of the preference store. The strings are saved data: a rename here
// would orphan every player's progress, so they never change (some are
// misspelt or Turkish on purpose; tests pin each one).
#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <span>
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

// The run in progress, kept after every settled volley so it survives the app closing: a list of
// integers, one key per word ("levelRun_0", "levelRun_1", ...). One list for the level mode and one
// for the endless mode.
inline constexpr const char* levelRun = "levelRun_";
inline constexpr const char* endlessRun = "endlessRun_";

// Keys built at run time.
/// "buyBall_" + the skin number: 1 when the skin is owned.
inline std::string buyBall(int skin) { return "buyBall_" + std::to_string(skin); }
/// The level index + "_star": the best star count of that level (index -1 too).
inline std::string levelStars(int levelIndex) { return std::to_string(levelIndex) + "_star"; }

/// Word `index` of a kept run: `list` (levelRun or endlessRun) + the index, e.g. "endlessRun_12".
/// The same key written into `out` without the heap (play keeps runs); cut short if `out` is too small.
inline std::string_view runWordInto(std::span<char> out, const char* list, size_t index) {
    const size_t named = std::min(std::strlen(list), out.size());
    std::copy_n(list, named, out.data());
    const auto end = std::to_chars(out.data() + named, out.data() + out.size(), index);
    return {out.data(), end.ec == std::errc{} ? static_cast<size_t>(end.ptr - out.data()) : named};
}
inline std::string runWord(const char* list, int index) {
    std::array<char, 64> name{};
    return std::string(runWordInto(name, list, static_cast<size_t>(index)));
}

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
