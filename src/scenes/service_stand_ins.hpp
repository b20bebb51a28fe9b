#pragma once
#include <string>

#include "sdk/local_sdks.hpp"

namespace nv {

/// The service stand-ins writing into `dataFolder`, made on first use and kept for the whole run
/// (the services outlive every scene, as the real ones outlive the app's screens).
LocalSdks& localSdksFor(const std::string& dataFolder);

}  // namespace nv
