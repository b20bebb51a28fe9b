#pragma once
// Reads bundled resources (fonts) through SDL_RWops, looking in order at the
// folder named by the NV_RESOURCES environment variable, at ../resources next
// to the executable, and at the source tree's resources/ folder of the build.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nv {

/// The folders searched for resources, in order (only the existing candidates).
std::vector<std::string> resourceSearchPath();
/// The whole file at `relativePath` (for example "fonts/DejaVuSans.ttf") from the first folder that has it.
std::optional<std::vector<unsigned char>> readResourceFile(std::string_view relativePath);

}  // namespace nv
