#include "sdk/local_analytics_sdk.hpp"

#include <algorithm>
#include <string_view>
#include <system_error>

#include <fmt/format.h>

namespace nv {

LocalAnalyticsSdk::LocalAnalyticsSdk(const std::filesystem::path& dataDir)
    : dataDir_(dataDir), file_(dataDir / kFileName) {}

DependencyStatus LocalAnalyticsSdk::checkAndFixDependencies() {
    std::error_code ec;
    if (std::filesystem::is_directory(dataDir_, ec)) return DependencyStatus::Available;
    if (std::filesystem::exists(dataDir_, ec)) return DependencyStatus::UnavailableMissing;  // a file is in the way
    std::filesystem::create_directories(dataDir_, ec);
    return ec ? DependencyStatus::UnavailablePermission : DependencyStatus::Available;
}

namespace {

// A name JSON needs no escape for, printable ASCII without quote or backslash: every event the game sends.
bool plainName(const std::string& name) {
    return std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; });
}

}  // namespace

void LocalAnalyticsSdk::logEvent(const std::string& name) {
    // The game's own names go out from a buffer on the stack, so an event sent in play asks nothing of the
    // heap; the same line as the JSON writer's, keys in its order.
    constexpr size_t kLongestPlainName = 200;
    if (name.size() <= kLongestPlainName && plainName(name)) {
        char time[JsonLineFile::kTimestampSize];
        JsonLineFile::utcTimestamp(time);
        char line[kLongestPlainName + 96];
        const auto end =
            fmt::format_to_n(line, sizeof line, "{{\"event\":\"{}\",\"service\":\"analytics\",\"time\":\"{}\"}}\n",
                             name, std::string_view(time, sizeof time));
        file_.appendText(std::string_view(line, end.size));
        return;
    }
    file_.append({{"time", JsonLineFile::utcTimestamp()}, {"service", "analytics"}, {"event", name}});
}

}  // namespace nv
