#include "engine/gfx/platform_url.hpp"

#include <array>
#include <cctype>
#include <string>

#include <SDL.h>

#include "engine/core/log.hpp"

namespace nv {

namespace {

// URLs may come from remote configuration; other schemes (file:, custom
// handlers) could start programs on the player's machine.
constexpr std::array<std::string_view, 3> kSchemes{"http://", "https://", "mailto:"};
// Longer than any page address the game links to, short enough to log.
constexpr size_t kMaxUrlLength = 2048;

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool isOpenableUrl(std::string_view url) {
    if (url.size() > kMaxUrlLength) return false;
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    for (std::string_view scheme : kSchemes)
        if (startsWithNoCase(url, scheme) && url.size() > scheme.size()) return true;
    return false;
}

bool openUrl(std::string_view url) {
    if (!isOpenableUrl(url)) {
        logWarning("url: refused to open '{}'", url.substr(0, 200));
        return false;
    }
    const std::string copy(url);
    if (SDL_OpenURL(copy.c_str()) != 0) {
        logWarning("url: could not open '{}' ({})", copy, SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace nv
