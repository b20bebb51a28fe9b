/*
 * Finds a writable folder by asking SDL for the per-user one, then trying a subfolder of the
 * current directory, then settling for an empty path.
 */
#include "engine/gfx/platform_paths.hpp"

#include <filesystem>
#include <system_error>

#include <SDL.h>

#include "engine/core/log.hpp"

namespace nv {

namespace {
// Both names become part of the folder's path, so changing either makes existing files unreachable
// to the game.
constexpr const char* kOrganisation = "NeonVolley";
constexpr const char* kApplication = "NeonVolley";
}  // namespace

std::string dataFolder() {
    if (char* pref = SDL_GetPrefPath(kOrganisation, kApplication)) {
        std::string folder(pref);
        SDL_free(pref);
        return folder;
    }
    const std::string reason = SDL_GetError();
    std::error_code ec;
    const std::filesystem::path local = std::filesystem::current_path(ec) / kApplication;
    // Skipped after a failure, so ec still holds the first error.
    if (!ec) std::filesystem::create_directories(local, ec);
    if (ec) {
        logWarning("data folder: none available ({}; {}); using the current folder", reason, ec.message());
        return "";
    }
    logWarning("data folder: the user's folder is not available ({}); using {}", reason, local.string());
    // Appending an empty component adds the trailing separator.
    return (local / "").string();
}

}  // namespace nv
