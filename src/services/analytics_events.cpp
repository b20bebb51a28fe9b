/*
 * Sends named events to the analytics service and level events to the usage service. Both kinds of
 * send run inside guardedSdkCall with a label naming the event, and the per-action methods end up
 * in logEvent or sendLevelEvent.
 */
#include "services/analytics_events.hpp"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "engine/core/log.hpp"
#include "sdk/analytics_sdk.hpp"
#include "sdk/usage_analytics_sdk.hpp"
#include "services/analytics_event_names.hpp"
#include "services/sdk_guard.hpp"

namespace nv {

void analyticsEvents::logEvent(const std::string& eventName) {
    guardedSdkCall([&] { return fmt::format("Analytics event \"{}\"", eventName); },
                   [&] { sdk_->logEvent(eventName); });
}

void analyticsEvents::logEvent_LevelMode() {
    logEvent(event::levelMode);
    logInfo("level mode");
}

// Turns the zero-based index into the player's number: 0 is sent as 1, -1 would be sent as 0, and
// 2147483647 stays as it is.
void analyticsEvents::sendLevelEvent(const char* name, int activeLevel) {
    guardedSdkCall([&] { return fmt::format("Usage analytics event \"{}\"", name); },
                   [&] {
                       // Widened first: the number shown must not overflow at the integer's end.
                       const int shown =
                           static_cast<int>(std::min<long long>(activeLevel + 1LL, std::numeric_limits<int>::max()));
                       usage_->customEvent(name, {{event::levelIndexParameter, shown}});
                   });
}

}  // namespace nv
