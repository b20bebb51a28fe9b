#pragma once
// The engine's own usage-analytics service: custom events with a parameter dictionary.
#include <map>
#include <string>
#include <variant>

namespace nv {

using UsageValue = std::variant<int, double, bool, std::string>;
using UsageParams = std::map<std::string, UsageValue>;

class UsageAnalyticsSdk {
public:
    virtual ~UsageAnalyticsSdk() = default;
    /// Records a custom event with its parameters; may throw.
    virtual void customEvent(const std::string& name, const UsageParams& params) = 0;
};

}  // namespace nv
