#pragma once
// The ad network service: app-open ads. Completions arrive on the main thread.
#include <functional>
#include <string>

namespace nv {

class AdNetworkSdk {
public:
    virtual ~AdNetworkSdk() = default;

    virtual void initialize() = 0;
    /// Requests an app-open ad; `done(error)` with an empty error when one is held.
    virtual void loadAppOpenAd(std::function<void(const std::string& error)> done) = 0;
    virtual bool hasAppOpenAd() const = 0;
    virtual void destroyAppOpenAd() = 0;
    /// Shows the held ad; `closed(error)` when it closes (empty) or could not open.
    virtual void showAppOpenAd(std::function<void(const std::string& error)> closed) = 0;
};

}  // namespace nv
