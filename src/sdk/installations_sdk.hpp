#pragma once
// The installations service: an authentication token for this app install.
#include <string>

namespace nv {

class InstallationsSdk {
public:
    virtual ~InstallationsSdk() = default;
    /// The install's token, a new one when `forceRefresh`; a secret, never to be logged; may throw.
    virtual std::string getToken(bool forceRefresh) = 0;
};

}  // namespace nv
