#pragma once
// Drawing without a window: a software renderer over a memory surface (no
// video driver needed), for headless screenshots and tests.
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/gfx/renderer.hpp"

namespace nv {

class World;

class Offscreen {
public:
    /// A w x h ARGB surface with its own software renderer.
    Offscreen(int width, int height);
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    /// False when the surface or the renderer could not be made (see the log).
    bool ok() const { return renderer_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    /// Draws one frame of the world into the surface.
    void draw(World& world);
    /// Writes the surface as a PNG file; false (with a log line) on failure.
    bool savePng(const std::string& path) const;
    /// The pixel at (x, y), origin top-left, as 0x00RRGGBB.
    uint32_t pixel(int x, int y) const;
    SDL_Surface* surface() const { return surface_; }
    Renderer& renderer() { return *renderer_; }

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
};

/// Draws the world's current state at w x h (the layout of world.screen scaled to that size) and saves it as a PNG.
bool saveScreenshot(World& world, const std::string& path, int width, int height);

}  // namespace nv
