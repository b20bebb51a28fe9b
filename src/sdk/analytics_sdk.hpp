#pragma once
// The analytics service the game reports events to.
#include <string>

namespace nv {

/// The result of the analytics service's dependency check.
enum class DependencyStatus { Available, UnavailableMissing, UnavailablePermission, UnavailableOther };

/// The status as its name, for log lines.
inline const char* dependencyStatusName(DependencyStatus s) {
    switch (s) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableOther:
            break;
    }
    return "UnavailableOther";
}

class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;
    /// Checks that the service can run, fixing what it can; may throw.
    virtual DependencyStatus checkAndFixDependencies() = 0;
    /// Records one event without parameters; may throw.
    virtual void logEvent(const std::string& name) = 0;
};

}  // namespace nv
