#pragma once
// The game's analytics logger: one method per counted action, each sending its
// event to the analytics service; the two level events go to the engine's
// usage analytics with the level number.
#include <string>

#include "engine/core/scene_instance.hpp"
#include "services/analytics_event_names.hpp"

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
    void logEvent_getCoin_ad() { logEvent(event::getCoinAd); }
    /// "getCoin_Free": the free coins taken.
    void logEvent_getCoin_free() { logEvent(event::getCoinFree); }
    /// "addMoreballsWithAd": more balls asked for a video.
    void logEvent_AddMoreBalls_Ad() { logEvent(event::addMoreBallsWithAd); }
    /// "MoreBalls_Free".
    void logEvent_MoreBalls_Free() { logEvent(event::moreBallsFree); }
    /// "AlttanSil": the clear-the-bottom-rows power-up ran.
    void logEvent_AlttanSil() { logEvent(event::alttanSil); }
    /// "PatlayanTop": the exploding-ball power-up started.
    void logEvent_PatlayanTop() { logEvent(event::patlayanTop); }
    /// "SekenTop".
    void logEvent_SekenTop() { logEvent(event::sekenTop); }
    /// "10thCark": a wheel spin paid with stars started.
    void logEvent_10thCark() { logEvent(event::tenthCark); }
    /// "10thCark_Ad".
    void logEvent_10thCark_Ad() { logEvent(event::tenthCarkAd); }
    /// "DailyCark".
    void logEvent_DailyCark() { logEvent(event::dailyCark); }
    /// "DailyCark_Ad": a wheel spin asked for a video.
    void logEvent_DailyCark_Ad() { logEvent(event::dailyCarkAd); }
    /// "GetGift": the mystery gift screen opened on its own.
    void logEvent_GetGift() { logEvent(event::getGift); }
    /// "GetGift_Ad": three more gift keys given after a video.
    void logEvent_GetGift_Ad() { logEvent(event::getGiftAd); }
    /// "RollForBall_100": a 100-coin ball roll paid.
    void logEvent_RollForBall_100() { logEvent(event::rollForBall100); }
    /// "RollForBall_250": a 250-coin ball roll paid.
    void logEvent_RollForBall_250() { logEvent(event::rollForBall250); }
    /// "RollForBall_500": a 500-coin ball roll paid.
    void logEvent_RollForBall_500() { logEvent(event::rollForBall500); }
    /// "UnlimitedMode": the game scene opened for the endless mode.
    void logEvent_UnlimitedMode() { logEvent(event::unlimitedMode); }
    /// "LevelMode": the game scene opened for a level; also logs "level mode".
    void logEvent_LevelMode();

    /// Usage event "level_start" with "level_index" = `activeLevel` + 1, the number the player sees.
    void logLevelStart(int activeLevel) { sendLevelEvent(event::levelStart, activeLevel); }
    /// Usage event "level_complete" with "level_index" = `activeLevel` + 1.
    void logLevelComplete(int activeLevel) { sendLevelEvent(event::levelComplete, activeLevel); }

private:
    void sendLevelEvent(const char* name, int activeLevel);

    AnalyticsSdk* sdk_;
    UsageAnalyticsSdk* usage_;
};

}  // namespace nv
