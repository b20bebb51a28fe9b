/*
 * Owns the SDL window and its renderer and translates SDL events into the world's input, pause
 * state and screen size. create() is the way in and yields either a complete window or null; after
 * that pollEvents() feeds handleEvent() and present() shows what was drawn. Mouse and fingers end
 * up as one kind of touch, with the mouse as touch 0 and fingers numbered from 1. Positions are
 * handed over in drawable pixels with the origin at the bottom left, whereas SDL counts from the
 * top.
 */
#include "engine/gfx/platform_window.hpp"

#include <algorithm>

#include "engine/core/log.hpp"

namespace nv {

namespace {

// The window may take this share of the usable desktop at most: the title bar
// and frame are not counted in the usable bounds.
constexpr float kMaxDesktopShare = 0.9f;
// Touch 0 is the mouse; real fingers count from here.
constexpr int kFirstFingerTouch = 1;

// Shrinks a size to fit the first display, keeping its proportions and never enlarging it. Both
// sizes must be at least 1 on entry, as they are divisors. For 1920 x 1080 on a usable 1366 x 728
// the factors are 0.640 and 0.607; the smaller wins and gives 1164 x 655. If the bounds cannot be
// read, the size stays as it was.
void fitToDisplay(int& width, int& height) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    const float scale = std::min({1.0f, kMaxDesktopShare * static_cast<float>(usable.w) / static_cast<float>(width),
                                  kMaxDesktopShare * static_cast<float>(usable.h) / static_cast<float>(height)});
    width = std::max(1, static_cast<int>(static_cast<float>(width) * scale));
    height = std::max(1, static_cast<int>(static_cast<float>(height) * scale));
}

}  // namespace

std::unique_ptr<PlatformWindow> PlatformWindow::create(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logError("window: no display ({})", SDL_GetError());
        return nullptr;
    }
    // Made only after the subsystem has started, because the destructor shuts it down again. Every
    // early return below therefore cleans up by itself.
    std::unique_ptr<PlatformWindow> w(new PlatformWindow());
    int width = std::max(1, options.width);
    int height = std::max(1, options.height);
    fitToDisplay(width, height);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w->window_) {
        logError("window: could not be opened ({})", SDL_GetError());
        return nullptr;
    }
    // Three attempts follow: accelerated, software with the same vsync wish, and software without
    // it, since a driver may refuse vsync alone.
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!w->renderer_) {
        logInfo("window: no accelerated renderer ({}); drawing in software", SDL_GetError());
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE | vsync);
        if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!w->renderer_) {
        logError("window: no renderer ({})", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(w->renderer_, &info);
    // Read back from the renderer, as asking for vsync does not guarantee it.
    w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    const Screen size = w->drawableSize();
    logInfo("window: {} x {} pixels, {} renderer{}", size.width, size.height, info.name ? info.name : "unknown",
            w->vsync_ ? " with vsync" : "");
    return w;
}

// The renderer goes before the window it draws into, and the subsystem last. The null checks
// matter for a window that create() gave up on halfway.
PlatformWindow::~PlatformWindow() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void PlatformWindow::pollEvents(World& world) {
    // The text switch below comes before the queue is read, so a change of focus already applies
    // to the events of this call.
    SDL_Event e;
    // Text events only while an input field has focus, so typing never reaches the game otherwise.
    if (world.input.wantsText != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (world.input.wantsText)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    while (SDL_PollEvent(&e)) handleEvent(e, world);
    // Read every frame: a resize that came with no event (fullscreen on some
    // desktops) still reaches the game.
    const Screen size = drawableSize();
    // A size of zero is ignored and the world keeps its last usable one, so layout code never
    // receives an empty screen from here.
    if (size.width > 0 && size.height > 0) world.screen = size;
}

void PlatformWindow::handleEvent(const SDL_Event& e, World& world) {
    switch (e.type) {
        case SDL_QUIT:
            world.quit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            // The release may never arrive once the game is in the background, and a touch kept
            // here would then block or confuse the next press.
            forgetTouches();
            world.setApplicationPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            world.setApplicationPaused(false);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Same as for the background: a button let go over another window may not be
                // reported to this one.
                forgetTouches();
                world.setApplicationPaused(true);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                world.setApplicationPaused(false);
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                const Screen size = drawableSize();
                if (size.width > 0 && size.height > 0) world.screen = size;
            }
            break;
        case SDL_KEYDOWN:
            // A held key counts once; otherwise holding F11 would keep flipping between fullscreen
            // and window.
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_F11) setFullscreen(!isFullscreen());
            // The Android back button arrives as SDLK_AC_BACK and is treated like Escape.
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) world.input.pushBack();
            if (e.key.keysym.sym == SDLK_BACKSPACE) world.input.pushBackspace();
            if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) world.input.pushEnter();
            break;
        case SDL_TEXTINPUT:
            world.input.pushText(e.text.text);
            break;
        // SDL also reports each finger as a mouse with SDL_TOUCH_MOUSEID; the finger events carry it already.
        // The secondary button is a press of touch 0 too, marked as such (the level designer steps back with it).
        case SDL_MOUSEBUTTONDOWN:
            // While one button is held a second press is ignored, because both would be touch 0
            // and it would begin twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || mouseDown_) break;
            if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) break;
            mouseDown_ = true;
            // Remembered so that only the same button can end the touch: with the left held, a
            // right click in between changes nothing.
            mouseButton_ = e.button.button == SDL_BUTTON_RIGHT ? 1 : 0;
            world.input.pushTouch(0, toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                                  TouchPhase::Began, mouseButton_);
            break;
        case SDL_MOUSEMOTION:
            // Hovering without a button sends nothing; the mouse is a touch only while pressed.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            world.input.pushTouch(0, toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                                  TouchPhase::Moved);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            if (e.button.button != (mouseButton_ == 1 ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT)) break;
            mouseDown_ = false;
            world.input.pushTouch(0, toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                                  TouchPhase::Ended);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Likewise a mouse may be reported as a finger; the mouse events carry it already.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            // Only a finger going down may claim a new id. Movement or release of an unknown
            // finger, for instance one dropped by forgetTouches(), gives -1 and is skipped.
            const int id = touchIdFor(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            const Screen size = drawableSize();
            // Finger positions come as shares of the window from 0 to 1, so they are multiplied by
            // the size directly and do not pass through toScreen(). On 1000 x 2000 pixels, (0.25,
            // 0.1) becomes (250, 1800).
            const Vec2 pos{e.tfinger.x * static_cast<float>(size.width),
                           (1.0f - e.tfinger.y) * static_cast<float>(size.height)};
            const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                     : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                              : TouchPhase::Moved;
            world.input.pushTouch(id, pos, phase);
            // Freed after the push, so the Ended phase still carries the id the finger began with.
            if (e.type == SDL_FINGERUP) releaseTouchId(e.tfinger.touchId, e.tfinger.fingerId);
            break;
        }
        default:
            break;
    }
}

void PlatformWindow::present() {
    if (renderer_) SDL_RenderPresent(renderer_);
}

// Asks the renderer first and the window second; the result is 0 x 0 if neither can answer, which
// callers must expect.
Screen PlatformWindow::drawableSize() const {
    Screen s{0, 0};
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &s.width, &s.height) == 0) return s;
    if (window_) SDL_GetWindowSizeInPixels(window_, &s.width, &s.height);
    return s;
}

bool PlatformWindow::isFullscreen() const {
    // SDL's desktop fullscreen flag includes this bit, so the test holds for both fullscreen
    // kinds.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void PlatformWindow::setFullscreen(bool fullscreen) {
    // Asking for the current state does nothing, which avoids a needless mode switch.
    if (!window_ || fullscreen == isFullscreen()) return;
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        logWarning("window: fullscreen could not be {} ({})", fullscreen ? "entered" : "left", SDL_GetError());
}

// Turns window coordinates into drawable pixels and flips y. On a high-density display with an 800
// x 600 window and 1600 x 1200 pixels, the mouse at (100, 50) becomes (200, 1100). A window size
// of zero falls back to a scale of 1 instead of dividing by it.
Vec2 PlatformWindow::toScreen(float windowX, float windowY) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const Screen d = drawableSize();
    const float sx = ww > 0 ? static_cast<float>(d.width) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(d.height) / static_cast<float>(wh) : 1.0f;
    return {windowX * sx, static_cast<float>(d.height) - windowY * sy};
}

// Looks a finger up by device and finger number together, and for a new one takes the lowest free
// id. With 1, 2 and 3 down, lifting 2 means the next finger becomes 2 while the others keep
// theirs.
int PlatformWindow::touchIdFor(int64_t touchDevice, int64_t finger, bool down) {
    for (const Finger& f : fingers_)
        if (f.device == touchDevice && f.finger == finger) return f.id;
    if (!down) return -1;
    // SDL's finger ids are arbitrary 64-bit numbers; the game gets small ones, reused once free.
    int id = kFirstFingerTouch;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; })) ++id;
    fingers_.push_back({touchDevice, finger, id});
    return id;
}

void PlatformWindow::releaseTouchId(int64_t touchDevice, int64_t finger) {
    // Erasing the entry is what frees the id; an unknown finger is simply no match.
    std::erase_if(fingers_, [&](const Finger& f) { return f.device == touchDevice && f.finger == finger; });
}

// Drops the local record without pushing any phase. Later motion and release events of those
// presses are then ignored until a new press begins.
void PlatformWindow::forgetTouches() {
    mouseDown_ = false;
    fingers_.clear();
}

}  // namespace nv
