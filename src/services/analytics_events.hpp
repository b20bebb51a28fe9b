#pragma once
// The game's analytics logger: one method per counted action, each sending its
// event to the analytics service; the two level events go to the engine's
// usage analytics with the level number.
#include <string>

#include "engine/core/scene_instance.hpp"

namespace nv {

class AnalyticsSdk;
class UsageAnalyticsSdk;

class analyticsEvents : public SceneInstance<analyticsEvents> {
public:
    /// Sends to `sdk` and `usage`, which must outlive this logger and its copies.
    analyticsEvents(AnalyticsSdk& sdk, UsageAnalyticsSdk& usage) : sdk_(&sdk), usage_(&usage) {}
    analyticsEvents(const analyticsEvents& o) : SceneInstance(o), sdk_(o.sdk_), usage_(o.usage_) {}

    /// Sends the event `eventName` without parameters; a failure of the service is logged and ignored.
    void logEvent(const std::string& eventName);

    /// "getCoin_Ad": coins asked for a video.
    void logEvent_getCoin_ad() { logEvent("getCoin_Ad"); }
    /// "getCoin_Free": the free coins taken.
    void logEvent_getCoin_free() { logEvent("getCoin_Free"); }
    /// "addMoreballsWithAd": more balls asked for a video.
    void logEvent_AddMoreBalls_Ad() { logEvent("addMoreballsWithAd"); }
    /// "MoreBalls_Free".
    void logEvent_MoreBalls_Free() { logEvent("MoreBalls_Free"); }
    /// "AlttanSil": the clear-the-bottom-rows power-up ran.
    void logEvent_AlttanSil() { logEvent("AlttanSil"); }
    /// "PatlayanTop": the exploding-ball power-up started.
    void logEvent_PatlayanTop() { logEvent("PatlayanTop"); }
    /// "SekenTop".
    void logEvent_SekenTop() { logEvent("SekenTop"); }
    /// "10thCark": a wheel spin paid with stars started.
    void logEvent_10thCark() { logEvent("10thCark"); }
    /// "10thCark_Ad".
    void logEvent_10thCark_Ad() { logEvent("10thCark_Ad"); }
    /// "DailyCark".
    void logEvent_DailyCark() { logEvent("DailyCark"); }
    /// "DailyCark_Ad": a wheel spin asked for a video.
    void logEvent_DailyCark_Ad() { logEvent("DailyCark_Ad"); }
    /// "GetGift": the mystery gift screen opened on its own.
    void logEvent_GetGift() { logEvent("GetGift"); }
    /// "GetGift_Ad": three more gift keys given after a video.
    void logEvent_GetGift_Ad() { logEvent("GetGift_Ad"); }
    /// "RollForBall_100": a 100-coin ball roll paid.
    void logEvent_RollForBall_100() { logEvent("RollForBall_100"); }
    /// "RollForBall_250": a 250-coin ball roll paid.
    void logEvent_RollForBall_250() { logEvent("RollForBall_250"); }
    /// "RollForBall_500": a 500-coin ball roll paid.
    void logEvent_RollForBall_500() { logEvent("RollForBall_500"); }
    /// "UnlimitedMode": the game scene opened for the endless mode.
    void logEvent_UnlimitedMode() { logEvent("UnlimitedMode"); }
    /// "LevelMode": the game scene opened for a level; also logs "level mode".
    void logEvent_LevelMode();

    /// Usage event "level_start" with "level_index" = `activeLevel` + 1, the number the player sees.
    void logLevelStart(int activeLevel) { sendLevelEvent("level_start", activeLevel); }
    /// Usage event "level_complete" with "level_index" = `activeLevel` + 1.
    void logLevelComplete(int activeLevel) { sendLevelEvent("level_complete", activeLevel); }

private:
    void sendLevelEvent(const char* name, int activeLevel);

    AnalyticsSdk* sdk_;
    UsageAnalyticsSdk* usage_;
};

}  // namespace nv
