#pragma once
// The analytics service on this machine: one JSON line per event in
// analytics.jsonl of the data folder.
#include <filesystem>

#include "sdk/analytics_sdk.hpp"
#include "sdk/json_line_file.hpp"

namespace nv {

class LocalAnalyticsSdk final : public AnalyticsSdk {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    /// Records into `dataDir`/analytics.jsonl.
    explicit LocalAnalyticsSdk(const std::filesystem::path& dataDir);

    /// Available when the data folder exists or could be made.
    DependencyStatus checkAndFixDependencies() override;
    /// Appends {"time", "service": "analytics", "event"}; throws std::runtime_error when the file cannot be written.
    void logEvent(const std::string& name) override;
    const std::filesystem::path& file() const { return file_.path(); }

private:
    std::filesystem::path dataDir_;
    JsonLineFile file_;
};

}  // namespace nv
