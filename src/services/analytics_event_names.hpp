#pragma once
// The analytics events' names and the remote configuration's keys. They are
// what the dashboards count: a rename splits a series, so they never change
// (some are misspelt on purpose; tests pin each one).

namespace nv::event {

inline constexpr const char* getCoinAd = "getCoin_Ad";
inline constexpr const char* getCoinFree = "getCoin_Free";
inline constexpr const char* addMoreBallsWithAd = "addMoreballsWithAd";
inline constexpr const char* moreBallsFree = "MoreBalls_Free";
inline constexpr const char* alttanSil = "AlttanSil";
inline constexpr const char* patlayanTop = "PatlayanTop";
inline constexpr const char* sekenTop = "SekenTop";
inline constexpr const char* tenthCark = "10thCark";
inline constexpr const char* tenthCarkAd = "10thCark_Ad";
inline constexpr const char* dailyCark = "DailyCark";
inline constexpr const char* dailyCarkAd = "DailyCark_Ad";
inline constexpr const char* getGift = "GetGift";
inline constexpr const char* getGiftAd = "GetGift_Ad";
inline constexpr const char* rollForBall100 = "RollForBall_100";
inline constexpr const char* rollForBall250 = "RollForBall_250";
inline constexpr const char* rollForBall500 = "RollForBall_500";
inline constexpr const char* unlimitedMode = "UnlimitedMode";
inline constexpr const char* levelMode = "LevelMode";

// The engine's usage analytics: one parameter, the level number the player sees.
inline constexpr const char* levelStart = "level_start";
inline constexpr const char* levelComplete = "level_complete";
inline constexpr const char* levelIndexParameter = "level_index";

}  // namespace nv::event

namespace nv::remote {

inline constexpr const char* isGift = "isGift";
inline constexpr const char* levelType = "LevelType";
inline constexpr const char* showInterstitialAfterRewardedAd = "showInteristitialAfterRewardedAd";

}  // namespace nv::remote
