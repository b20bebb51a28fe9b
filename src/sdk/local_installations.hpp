#pragma once
// The installations service on this machine: a random token kept in memory only.
#include <string>

#include "sdk/installations_sdk.hpp"

namespace nv {

class LocalInstallations final : public InstallationsSdk {
public:
    /// A 32-hex-digit random token, drawn again when `forceRefresh` or when none is held yet.
    std::string getToken(bool forceRefresh) override;

private:
    std::string token_;
};

}  // namespace nv
