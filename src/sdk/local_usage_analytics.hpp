#pragma once
// The usage-analytics service on this machine: JSON lines in analytics.jsonl
// of the data folder, beside the analytics service's events.
#include <filesystem>

#include "sdk/json_line_file.hpp"
#include "sdk/usage_analytics_sdk.hpp"

namespace nv {

class LocalUsageAnalytics final : public UsageAnalyticsSdk {
public:
    /// Records into `dataDir`/analytics.jsonl.
    explicit LocalUsageAnalytics(const std::filesystem::path& dataDir);

    /// Appends {"time", "service": "usage", "event", "params"}; throws std::runtime_error when it cannot be written.
    void customEvent(const std::string& name, const UsageParams& params) override;
    const std::filesystem::path& file() const { return file_.path(); }

private:
    JsonLineFile file_;
};

}  // namespace nv
