#include "engine/gfx/platform_locale.hpp"

#include <cctype>
#include <string_view>

#include <SDL.h>

namespace nv {

namespace {

constexpr const char* kFallbackLanguage = "en";

// ISO 639 codes are two or three letters; "C" and "POSIX" mean no choice was made.
bool isLanguageCode(std::string_view code) {
    if (code.size() < 2 || code.size() > 3) return false;
    for (char c : code)
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

std::string systemLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    std::string language = kFallbackLanguage;
    for (const SDL_Locale* l = locales; l && l->language; ++l) {
        if (!isLanguageCode(l->language)) continue;
        language = l->language;
        for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        break;
    }
    SDL_free(locales);
    return language;
}

}  // namespace nv
