#include "sdk/local_usage_analytics.hpp"

#include "sdk/local_analytics_sdk.hpp"

namespace nv {

LocalUsageAnalytics::LocalUsageAnalytics(const std::filesystem::path& dataDir)
    : file_(dataDir / LocalAnalyticsSdk::kFileName) {}

void LocalUsageAnalytics::customEvent(const std::string& name, const UsageParams& params) {
    nlohmann::json p = nlohmann::json::object();
    // A pair, not a structured binding: clang 14 cannot capture a binding in the lambda.
    for (const auto& param : params) std::visit([&p, &param](const auto& v) { p[param.first] = v; }, param.second);
    file_.append({{"time", JsonLineFile::utcTimestamp()}, {"service", "usage"}, {"event", name}, {"params", p}});
}

}  // namespace nv
