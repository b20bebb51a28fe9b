/*
 * Loads a whole resource file into memory by trying a list of candidate folders in order. The list
 * is rebuilt on each read, so a changed environment variable takes effect at the next call.
 */
#include "engine/gfx/resource_file.hpp"

#include <SDL.h>

#include <cstdlib>

#include "engine/core/log.hpp"

namespace nv {

namespace {
std::string joinPath(const std::string& dir, std::string_view rel) {
    if (dir.empty()) return std::string(rel);
    std::string out = dir;
    if (out.back() != '/' && out.back() != '\\') out += '/';
    out += rel;
    return out;
}
}  // namespace

std::vector<std::string> resourceSearchPath() {
    std::vector<std::string> dirs;
    if (const char* env = std::getenv("NV_RESOURCES"); env && *env) dirs.emplace_back(env);
    // SDL allocates this string, so it is released with SDL_free; it already ends in a separator.
    if (char* base = SDL_GetBasePath()) {
        dirs.push_back(std::string(base) + "../resources");
        SDL_free(base);
    }
#ifdef NV_RESOURCE_DIR
    dirs.emplace_back(NV_RESOURCE_DIR);
#endif
    return dirs;
}

std::optional<std::vector<unsigned char>> readResourceFile(std::string_view relativePath) {
    for (const std::string& dir : resourceSearchPath()) {
        const std::string path = joinPath(dir, relativePath);
        SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
        if (!rw) continue;
        std::vector<unsigned char> data;
        // A negative size means SDL cannot tell the length; data then stays empty and the next
        // folder is tried.
        const Sint64 size = SDL_RWsize(rw);
        if (size > 0) {
            data.resize(static_cast<size_t>(size));
            const size_t got = SDL_RWread(rw, data.data(), 1, data.size());
            // A short read keeps only the bytes that arrived.
            data.resize(got);
        }
        SDL_RWclose(rw);
        if (!data.empty()) return data;
    }
    logError("resource '{}' not found (set NV_RESOURCES to the resources folder)", std::string(relativePath));
    return std::nullopt;
}

}  // namespace nv
