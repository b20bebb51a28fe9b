#pragma once
// The desktop window: an SDL window and renderer, and the event pump that
// turns window events into the world's touches, back key, screen size,
// application pause and quit.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/core/world.hpp"

namespace nv {

struct WindowOptions {
    std::string title = "Neon Volley";
    /// Portrait, half the 1080 x 1920 reference; shrunk to fit a smaller display, keeping the shape.
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;
};

class PlatformWindow {
public:
    /// Opens the window and its renderer (accelerated, else software); null, logged, when there is no display.
    static std::unique_ptr<PlatformWindow> create(const WindowOptions& options = {});
    ~PlatformWindow();
    PlatformWindow(const PlatformWindow&) = delete;
    PlatformWindow& operator=(const PlatformWindow&) = delete;

    /// Handles every queued window event for this frame; call once per frame before World::frame().
    void pollEvents(World& world);
    /// Handles one event: touches, back key, fullscreen key, resize, focus, quit.
    void handleEvent(const SDL_Event& event, World& world);
    /// Shows what was drawn this frame.
    void present();

    /// The SDL window, owned by this object.
    SDL_Window* window() const { return window_; }
    /// The renderer drawing into the window, owned by this object; destroy its textures before this object.
    SDL_Renderer* renderer() const { return renderer_; }
    /// The size in pixels the renderer draws to (larger than the window's on high-density displays).
    Screen drawableSize() const;
    /// True when the renderer waits for the display's refresh; otherwise the app paces its frames.
    bool vsync() const { return vsync_; }
    /// True while the window covers the whole desktop.
    bool isFullscreen() const;
    /// Switches between a window and the whole desktop; a refusal is logged and nothing changes.
    void setFullscreen(bool fullscreen);

private:
    PlatformWindow() = default;
    Vec2 toScreen(float windowX, float windowY) const;
    /// The touch id of an SDL finger, given one when it goes down; -1 for a finger never seen down.
    int touchIdFor(int64_t touchDevice, int64_t finger, bool down);
    void releaseTouchId(int64_t touchDevice, int64_t finger);
    void forgetTouches();

    struct Finger {
        int64_t device;
        int64_t finger;
        int id;
    };

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool vsync_ = false;
    bool mouseDown_ = false;
    int mouseButton_ = 0;  // 1 while the secondary button holds the press
    std::vector<Finger> fingers_;
};

}  // namespace nv
