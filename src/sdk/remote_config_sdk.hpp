#pragma once
// The remote configuration service: in-app defaults, fetched values that take
// effect when activated, and string values by key.
#include <chrono>
#include <map>
#include <string>

namespace nv {

enum class FetchStatus { NoFetchYet, Success, Failure, Pending };

class RemoteConfigSdk {
public:
    virtual ~RemoteConfigSdk() = default;
    /// Sets the values read for keys that no activated fetch holds; may throw.
    virtual void setDefaults(const std::map<std::string, std::string>& defaults) = 0;
    /// Fetches the remote values, reusing a fetch younger than `cacheExpiration`; may throw.
    virtual FetchStatus fetch(std::chrono::seconds cacheExpiration) = 0;
    /// The status of the last fetch.
    virtual FetchStatus lastFetchStatus() const = 0;
    /// Makes the last fetched values the active ones; false when there was nothing new; may throw.
    virtual bool activate() = 0;
    /// The active value of `key`, else its default, else ""; may throw.
    virtual std::string getString(const std::string& key) const = 0;
};

}  // namespace nv
