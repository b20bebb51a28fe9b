/*
 * Hands text to SDL's clipboard once the video subsystem is running, and otherwise logs why not
 * and returns false.
 */
#include "engine/gfx/platform_clipboard.hpp"

#include <SDL.h>

#include "engine/core/log.hpp"

namespace nv {

bool copyToClipboard(const std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        logInfo("no clipboard without a window; the text is in the log");
        return false;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        logWarning("clipboard not set: {}", SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace nv
