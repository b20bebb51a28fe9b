#include "sdk/local_usage_analytics.hpp"

#include "sdk/local_analytics_sdk.hpp"

namespace nv {

LocalUsageAnalytics::LocalUsageAnalytics(const std::filesystem::path& dataDir)
    : file_(dataDir / LocalAnalyticsSdk::kFileName) {}

void LocalUsageAnalytics::customEvent(const std::string& name, const UsageParams& params) {
    nlohmann::json p = nlohmann::json::object();
    for (const auto& [key, value] : params) std::visit([&p, &key](const auto& v) { p[key] = v; }, value);
    file_.append({{"time", JsonLineFile::utcTimestamp()}, {"service", "usage"}, {"event", name}, {"params", p}});
}

}  // namespace nv
