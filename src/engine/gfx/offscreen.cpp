#include "engine/gfx/offscreen.hpp"

#include <SDL_image.h>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace nv {

Offscreen::Offscreen(int width, int height) : width_(width), height_(height) {
    // No alpha channel: the software blitters blend into plain RGB noticeably faster.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (!surface_) {
        logError("offscreen: cannot make a {}x{} surface: {}", width, height, SDL_GetError());
        return;
    }
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_) {
        logError("offscreen: cannot make a software renderer: {}", SDL_GetError());
        return;
    }
    renderer_ = std::make_unique<Renderer>(sdl_);
    renderer_->setSoftwareTarget(surface_);
}

Offscreen::~Offscreen() {
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
}

void Offscreen::draw(World& world) {
    if (renderer_) renderer_->draw(world);
}

bool Offscreen::savePng(const std::string& path) const {
    if (!surface_) return false;
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        logError("offscreen: cannot write '{}': {}", path, IMG_GetError());
        return false;
    }
    return true;
}

uint32_t Offscreen::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + static_cast<ptrdiff_t>(y) * surface_->pitch;
    return reinterpret_cast<const uint32_t*>(row)[x];
}

bool saveScreenshot(World& world, const std::string& path, int width, int height) {
    Offscreen off(width, height);
    if (!off.ok()) return false;
    off.draw(world);
    return off.savePng(path);
}

}  // namespace nv
