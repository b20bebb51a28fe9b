#include "sdk/local_analytics_sdk.hpp"

#include <system_error>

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

void LocalAnalyticsSdk::logEvent(const std::string& name) {
    file_.append({{"time", JsonLineFile::utcTimestamp()}, {"service", "analytics"}, {"event", name}});
}

}  // namespace nv
