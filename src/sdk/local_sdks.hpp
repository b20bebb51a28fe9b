#pragma once
// The local stand-ins of the outside services, made together for one data folder.
#include <filesystem>

#include "sdk/local_analytics_sdk.hpp"
#include "sdk/local_installations.hpp"
#include "sdk/local_remote_config.hpp"
#include "sdk/local_usage_analytics.hpp"

namespace nv {

struct LocalSdks {
    explicit LocalSdks(const std::filesystem::path& dataDir)
        : analytics(dataDir), remoteConfig(dataDir), usage(dataDir) {}

    LocalAnalyticsSdk analytics;
    LocalRemoteConfig remoteConfig;
    LocalUsageAnalytics usage;
    LocalInstallations installations;
};

}  // namespace nv
