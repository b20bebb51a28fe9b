#include "services/analytics_events.hpp"

#include <fmt/format.h>

#include "engine/core/log.hpp"
#include "sdk/analytics_sdk.hpp"
#include "sdk/usage_analytics_sdk.hpp"
#include "services/sdk_guard.hpp"

namespace nv {

void analyticsEvents::logEvent(const std::string& eventName) {
    guardedSdkCall(fmt::format("Analytics event \"{}\"", eventName), [&] { sdk_->logEvent(eventName); });
}

void analyticsEvents::logEvent_LevelMode() {
    logEvent("LevelMode");
    logInfo("level mode");
}

void analyticsEvents::sendLevelEvent(const char* name, int activeLevel) {
    guardedSdkCall(fmt::format("Usage analytics event \"{}\"", name), [&] {
        usage_->customEvent(name, {{"level_index", activeLevel + 1}});
    });
}

}  // namespace nv
