/*
 * Keeps one LocalSdks for each data folder string, so callers passing the same folder share one
 * instance.
 */
#include "scenes/service_stand_ins.hpp"

#include <map>
#include <memory>

namespace nv {

LocalSdks& localSdksFor(const std::string& dataFolder) {
    static std::map<std::string, std::unique_ptr<LocalSdks>> byFolder;
    auto& slot = byFolder[dataFolder];
    // A folder's first lookup inserts a null pointer, which triggers creation.
    if (!slot)
        slot = std::make_unique<LocalSdks>(dataFolder.empty() ? std::filesystem::path(".")
                                                              : std::filesystem::path(dataFolder));
    return *slot;
}

}  // namespace nv
