// A real window on a real (usually virtual) X display: SDL events pushed into
// its queue must reach the world as touches, back presses, pauses and quit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <SDL.h>

#include "engine/core/world.hpp"
#include "engine/gfx/platform_window.hpp"
#include "test_world.hpp"

namespace nv {
namespace {

// Records the pause calls the world makes. The count exposes a repeated call, which the last value
// alone would hide.
class PauseProbe : public BehaviourOf<PauseProbe> {
public:
    void onApplicationPause(bool paused) override {
        ++calls;
        last = paused;
    }
    int calls = 0;
    bool last = false;
};

// Gives each test its own SDL session, window and world. A test pushes events into SDL's queue,
// runs frame() or pollEvents() to deliver them, then reads the result from the world.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here keeps the test body from running, but GoogleTest still calls TearDown, which
        // must therefore cope with a window and a world that were never made.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
        if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video: " << SDL_GetError();
        window = PlatformWindow::create();
        ASSERT_NE(window, nullptr);
        world = test::makeWorld();
        // The X server's own events (map, expose, focus) come in over the first frames.
        for (int i = 0; i < 5; ++i) frame();
        // The pump comes first because the flush drops only what is already in SDL's queue. A
        // start-up focus event left over could otherwise mix with the events a test pushes.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        window->pollEvents(*world);
    }
    void TearDown() override {
        // The order matters: the window has to go while SDL is still running, so SDL_Quit comes
        // last.
        world.reset();
        window.reset();
        SDL_Quit();
    }

    // One turn of the game loop. Events are polled before the step, so what a test pushed is
    // visible in the world's input when frame() returns.
    void frame() {
        window->pollEvents(*world);
        world->step();
        SDL_SetRenderDrawColor(window->renderer(), 10, 14, 40, 255);
        SDL_RenderClear(window->renderer());
        window->present();
    }
    void push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it and
        // a negative value is an error. The assertion leaves only this helper, so the calling test
        // goes on after a failure.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Takes window coordinates with the origin at the top left. Passing SDL_TOUCH_MOUSEID as which
    // marks the event as one SDL derived from a finger.
    void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.type = type;
            e.motion.windowID = SDL_GetWindowID(window->window());
            e.motion.which = which;
            // Motion claims a held left button even when no press was sent. The tests that expect
            // no touch from a bare motion thus show that a touch starts with the button-down
            // event, not with this mask.
            e.motion.state = SDL_BUTTON_LMASK;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.type = type;
            e.button.windowID = SDL_GetWindowID(window->window());
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        }
        push(e);
    }
    // Unlike mouse(), this takes x and y as fractions of the window, 0 to 1 from the top left, as
    // SDL reports fingers.
    void finger(Uint32 type, SDL_TouchID device, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.tfinger.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.pressure = 1;
        e.tfinger.windowID = SDL_GetWindowID(window->window());
        push(e);
    }
    void windowEvent(Uint8 event) {
        SDL_Event e{};
        e.window.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.windowID = SDL_GetWindowID(window->window());
        push(e);
    }
    void key(SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.key.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.repeat = repeat;
        e.key.keysym.sym = sym;
        e.key.windowID = SDL_GetWindowID(window->window());
        push(e);
    }
    // Where a point of the window lands on the screen: pixels from the bottom-left corner.
    Vec2 expected(float x, float y) const {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window->window(), &ww, &wh);
        const Screen d = window->drawableSize();
        // Window units and pixels can differ on a high-density display, so each axis is scaled
        // before y is flipped. With one pixel per unit and a height of 900, y = 200 from the top
        // becomes 700 from the bottom.
        const float sx = static_cast<float>(d.width) / static_cast<float>(ww);
        const float sy = static_cast<float>(d.height) / static_cast<float>(wh);
        return {x * sx, static_cast<float>(d.height) - y * sy};
    }
    // Searches by finger number, because a touch's index in the list need not match it. An empty
    // result means that no such touch exists in this frame.
    std::optional<Touch> touch(int fingerId) const {
        for (int i = 0; i < world->input.touchCount(); ++i)
            if (world->input.getTouch(i).fingerId == fingerId) return world->input.getTouch(i);
        return std::nullopt;
    }

    std::unique_ptr<PlatformWindow> window;
    std::unique_ptr<World> world;
};

TEST_F(WindowTest, OpensAPortraitWindowThatDrawsAndReportsItsPixels) {
    EXPECT_STREQ(SDL_GetWindowTitle(window->window()), "Neon Volley");
    const Screen size = window->drawableSize();
    // Cross-multiplying checks the 9:16 shape without rounding: 540 x 960 gives 8640 on both
    // sides.
    EXPECT_EQ(size.width * 16, size.height * 9) << size.width << " x " << size.height;
    EXPECT_EQ(world->screen.width, size.width);
    EXPECT_EQ(world->screen.height, size.height);

    SDL_SetRenderDrawColor(window->renderer(), 200, 40, 90, 255);
    SDL_RenderClear(window->renderer());
    Uint8 pixel[4] = {};
    const SDL_Rect one{size.width / 2, size.height / 2, 1, 1};
    // The pixel is read before present(), since SDL does not promise the back buffer's contents
    // afterwards. RGBA32 fixes the byte order as red, green, blue, alpha on every platform, and
    // the pitch of 4 is one pixel's bytes.
    ASSERT_EQ(SDL_RenderReadPixels(window->renderer(), &one, SDL_PIXELFORMAT_RGBA32, pixel, 4), 0) << SDL_GetError();
    EXPECT_EQ(pixel[0], 200);
    EXPECT_EQ(pixel[1], 40);
    EXPECT_EQ(pixel[2], 90);
    window->present();
}

TEST_F(WindowTest, TheMouseIsTouchZeroWithTheOriginAtTheBottomLeft) {
    mouse(SDL_MOUSEMOTION, 50, 50);  // moving with no button down is no touch
    frame();
    EXPECT_EQ(world->input.touchCount(), 0);

    mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    frame();
    ASSERT_TRUE(touch(0).has_value());
    EXPECT_EQ(touch(0)->phase, TouchPhase::Began);
    EXPECT_EQ(touch(0)->position, expected(100, 200));

    mouse(SDL_MOUSEMOTION, 130, 260);
    frame();
    ASSERT_TRUE(touch(0).has_value());
    EXPECT_EQ(touch(0)->phase, TouchPhase::Moved);
    EXPECT_EQ(touch(0)->position, expected(130, 260));

    // No event is pushed for this frame: a held touch that gets no motion becomes Stationary.
    frame();
    EXPECT_EQ(touch(0)->phase, TouchPhase::Stationary);

    mouse(SDL_MOUSEBUTTONUP, 140, 270);
    frame();
    ASSERT_TRUE(touch(0).has_value());
    EXPECT_EQ(touch(0)->phase, TouchPhase::Ended);
    EXPECT_EQ(touch(0)->position, expected(140, 270));
    // An ended touch stays readable for one frame and is gone in the next.
    frame();
    EXPECT_EQ(world->input.touchCount(), 0);
}

TEST_F(WindowTest, FingersAreTouchesNumberedAfterTheMouse) {
    const Screen d = window->drawableSize();
    // The id does not fit in 32 bits and is far from the small number the world reports, so the
    // test fails if SDL's ids are passed on or cut short.
    const SDL_FingerID bigId = 1234567890123;
    finger(SDL_FINGERDOWN, 7, bigId, 0.25f, 0.75f);
    mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID);     // SDL's copy of the finger as a mouse
    finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 3, 0.5f, 0.5f);  // SDL's copy of a mouse as a finger
    frame();
    ASSERT_EQ(world->input.touchCount(), 1);
    ASSERT_TRUE(touch(1).has_value());
    EXPECT_EQ(touch(1)->phase, TouchPhase::Began);
    // SDL's y of 0.75 is measured from the top, which leaves 0.25 of the height below the finger.
    EXPECT_EQ(touch(1)->position, Vec2(0.25f * static_cast<float>(d.width), 0.25f * static_cast<float>(d.height)));

    mouse(SDL_MOUSEBUTTONDOWN, 20, 20);
    finger(SDL_FINGERDOWN, 7, 99, 0.5f, 0.5f);
    finger(SDL_FINGERMOTION, 7, bigId, 0.5f, 0.25f);
    frame();
    ASSERT_EQ(world->input.touchCount(), 3);
    ASSERT_TRUE(touch(0).has_value());
    ASSERT_TRUE(touch(2).has_value());
    EXPECT_EQ(touch(1)->phase, TouchPhase::Moved);
    EXPECT_EQ(touch(1)->position, Vec2(0.5f * static_cast<float>(d.width), 0.75f * static_cast<float>(d.height)));

    finger(SDL_FINGERUP, 7, bigId, 0.5f, 0.25f);
    frame();
    EXPECT_EQ(touch(1)->phase, TouchPhase::Ended);
    frame();
    EXPECT_FALSE(touch(1).has_value());

    // The count of 3 below is the held mouse as 0, this finger as 1 and finger 99 still as 2.
    finger(SDL_FINGERDOWN, 8, 5, 0.1f, 0.1f);    // a new finger takes the freed number
    finger(SDL_FINGERMOTION, 8, 6, 0.1f, 0.1f);  // a finger never seen going down is ignored
    frame();
    ASSERT_TRUE(touch(1).has_value());
    EXPECT_EQ(touch(1)->phase, TouchPhase::Began);
    EXPECT_EQ(world->input.touchCount(), 3);
}

// One way of leaving the game and coming back. The window event fields count only when the
// matching type is SDL_WINDOWEVENT and are 0 otherwise.
struct PauseCase {
    const char* name;
    Uint32 leaveType;
    Uint8 leaveWindowEvent;
    Uint32 backType;
    Uint8 backWindowEvent;
};

class WindowPause : public WindowTest, public ::testing::WithParamInterface<PauseCase> {
protected:
    void send(Uint32 type, Uint8 windowEvt) {
        if (type == SDL_WINDOWEVENT) {
            windowEvent(windowEvt);
        } else {
            SDL_Event e{};
            e.type = type;
            push(e);
        }
    }
};

TEST_P(WindowPause, LeavingPausesTheGameAndDropsTouches) {
    auto* probe = world->createNode("probe")->addComponent<PauseProbe>();
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    frame();
    ASSERT_EQ(world->input.touchCount(), 1);

    send(GetParam().leaveType, GetParam().leaveWindowEvent);
    // Only polling runs here, without a step, which shows that the pause reaches the components
    // during the poll itself. The touches are checked after the step that follows.
    window->pollEvents(*world);
    EXPECT_TRUE(world->applicationPaused());
    EXPECT_EQ(probe->calls, 1);
    EXPECT_TRUE(probe->last);
    world->step();
    EXPECT_EQ(world->input.touchCount(), 0);

    mouse(SDL_MOUSEMOTION, 120, 120);  // the button held across the switch is not a touch any more
    send(GetParam().backType, GetParam().backWindowEvent);
    frame();
    EXPECT_FALSE(world->applicationPaused());
    // Two calls in all: one for leaving and one for coming back.
    EXPECT_EQ(probe->calls, 2);
    EXPECT_FALSE(probe->last);
    EXPECT_EQ(world->input.touchCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Window, WindowPause,
                         ::testing::Values(PauseCase{"Focus", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST,
                                                     SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED},
                                           PauseCase{"Background", SDL_APP_WILLENTERBACKGROUND, 0,
                                                     SDL_APP_DIDENTERFOREGROUND, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, EscapeIsBackAndF11TogglesFullscreen) {
    key(SDLK_ESCAPE);
    frame();
    EXPECT_TRUE(world->input.backPressed());
    key(SDLK_ESCAPE, 1);  // a held key repeating is not another press
    frame();
    EXPECT_FALSE(world->input.backPressed());

    ASSERT_FALSE(window->isFullscreen());
    key(SDLK_F11);
    frame();
    EXPECT_TRUE(window->isFullscreen());
    key(SDLK_F11);
    frame();
    EXPECT_FALSE(window->isFullscreen());
}

TEST_F(WindowTest, AResizeReachesTheWorldInPixels) {
    SDL_SetWindowSize(window->window(), 720, 900);
    // The X server applies the size asynchronously; a real frame loop sees it within a few frames.
    for (int i = 0; i < 50 && world->screen.width != 720; ++i) {
        SDL_Delay(5);
        frame();
    }
    EXPECT_EQ(world->screen.width, window->drawableSize().width);
    EXPECT_EQ(world->screen.height, window->drawableSize().height);
    EXPECT_EQ(world->screen.width, 720);
    EXPECT_EQ(world->screen.height, 900);
}

TEST_F(WindowTest, QuitEndsTheRun) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    push(e);
    window->pollEvents(*world);
    EXPECT_TRUE(world->quitRequested());
}

}  // namespace
}  // namespace nv
