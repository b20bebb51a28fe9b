/*
 * Carries one run of the game from start to exit: it settles the data folder and the mode, builds
 * the world and its scenes, steps frames, then writes the requested output and tears everything
 * down. run() calls setUp, loop and finish in that order, and a failed setUp skips the other two.
 * They share options_, which setUp may rewrite (headless, autoplay, dataDir), so later steps read
 * the mode from there and not from the command line. A null platform_->window is what makes loop
 * take fixed steps instead of measured time.
 */
#include "app/app.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/data_folder.hpp"
#include "app/scene_dump.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/touch_script.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/audio_clips.hpp"
#include "engine/gfx/audio_device.hpp"
#include "engine/gfx/offscreen.hpp"
#include "engine/gfx/platform_window.hpp"
#include "engine/gfx/renderer.hpp"
#include "game/autoplay_bot.hpp"
#include "scenes/scene_registry.hpp"

namespace nv {

namespace {

constexpr int kHeadlessWidth = 1080;  // the reference resolution of the interface
constexpr int kHeadlessHeight = 1920;
constexpr uint64_t kDemoFrames = 60 * 60;  // a headless demo without --frames plays one minute

// On Linux a variable that is set but empty counts as no display. Elsewhere a display is assumed,
// and a failure shows up when the window is created.
bool displayAvailable() {
#if defined(__linux__)
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
#else
    return true;
#endif
}

constexpr int kWindowWidth = 540;  // the window opens at half the reference size
constexpr int kWindowHeight = 960;

}  // namespace

// Members are destroyed in reverse order, so the renderer goes before the window whose SDL
// renderer it draws with. Keep that order when adding fields.
struct App::Platform {
    TouchScript script;
    bool hasScript = false;
    std::unique_ptr<PlatformWindow> window;
    std::unique_ptr<Renderer> renderer;
};

App::App(AppOptions options) : options_(std::move(options)), platform_(std::make_unique<Platform>()) {}

// Defined here because the unique_ptr members need the complete types of World, DataFolder and
// Platform to delete them.
App::~App() = default;

// A non-zero code from the loop wins; otherwise a screenshot or dump that could not be written
// turns a good run into exit code 1.
int App::run() {
    if (!setUp()) return 1;
    const int code = loop();
    const bool written = finish();
    return code != 0 ? code : written ? 0 : 1;
}

bool App::setUp() {
    std::string demo;
    if (!options_.headless && !displayAvailable()) {
        demo = "No display found: running the self-playing demo headless.";
        options_.headless = options_.autoplay = true;
    }
    // The folder is locked before any window opens: a second copy for a player stops without one.
    const std::string given = options_.dataDir;
    std::string error;
    // The reset drops the old lock, and any temporary folder, before the next one is made;
    // assignment alone would prepare the new folder while the old was still held. The options are
    // read at each call, so a second call sees the mode as changed since the first.
    const auto prepareFolder = [&] {
        dataFolder_.reset();
        dataFolder_ = DataFolder::prepare({given, options_.autoplay, !options_.headless && !options_.autoplay}, error);
        return dataFolder_ != nullptr;
    };
    if (!prepareFolder()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    std::optional<Screen> windowSize;
    if (!options_.headless) {
        WindowOptions wo;
        wo.width = options_.screenWidth > 0 ? options_.screenWidth : kWindowWidth;
        wo.height = options_.screenHeight > 0 ? options_.screenHeight : kWindowHeight;
        platform_->window = PlatformWindow::create(wo);
        if (platform_->window) {
            windowSize = platform_->window->drawableSize();
        } else {
            demo = "No window could be opened: running the self-playing demo headless.";
            const bool wasBot = options_.autoplay;
            options_.headless = options_.autoplay = true;
            // A run that was already a bot would repeat the same request, so it keeps the folder
            // it has. A player's run must give its folder up and ask again as a bot.
            if (!wasBot && !prepareFolder()) {  // the demo's bot never plays in the player's folder
                std::fprintf(stderr, "%s\n", error.c_str());
                return false;
            }
        }
    }
    // From here on dataDir is the folder really in use, which may be a temporary one; the log, the
    // world and the preference store all take their paths from it.
    options_.dataDir = dataFolder_->path();
    // The first line says where this run plays when it is not the player's folder.
    std::string firstLine = demo;
    if (!dataFolder_->note().empty()) firstLine += (firstLine.empty() ? "" : " ") + dataFolder_->note();
    if (!firstLine.empty()) {
        std::printf("%s\n", firstLine.c_str());
        std::fflush(stdout);
    }
    initLog((std::filesystem::path(options_.dataDir) / "neonvolley.log").string(), options_.quiet);
    // A folder that cannot be locked is only worth a warning, and the warning waits until the log
    // has been opened.
    if (!dataFolder_->unlocked().empty())
        logWarning("data folder {} is not locked ({}); a second copy of the game could write over this one's progress",
                   options_.dataDir, dataFolder_->unlocked());

    world_ = std::make_unique<World>();
    world_->dataFolder = options_.dataDir;
    if (options_.seed) world_->random.setSeed(*options_.seed);
    world_->screen.width = options_.screenWidth > 0 ? options_.screenWidth : kHeadlessWidth;
    world_->screen.height = options_.screenHeight > 0 ? options_.screenHeight : kHeadlessHeight;
    // The drawable size replaces the requested one, since on a high-density display a window can
    // have more pixels than its nominal size. The callback holds plain pointers to the renderer
    // and the world, so finish() clears it before either is destroyed.
    if (windowSize) {
        world_->screen = *windowSize;
        platform_->renderer = std::make_unique<Renderer>(platform_->window->renderer());
        Renderer* r = platform_->renderer.get();
        World* w = world_.get();
        world_->onRender = [r, w] { r->draw(*w); };
    }
    AudioOptions audio;
    audio.useDevice = !options_.headless;
    Audio::open(audio);
    AudioClips::load();
    world_->setPrefs(Prefs::openFile((std::filesystem::path(options_.dataDir) / "prefs.sqlite").string()));
    for (const auto& [key, value] : options_.prefs) {
        world_->prefs().setInt(key, value);
        logInfo("preference {} set to {} from the command line", key, value);
    }

    if (!options_.inputFile.empty()) {
        // The screen size has to be settled before this point, because the loader takes its
        // height.
        auto result = TouchScript::loadFile(options_.inputFile, world_->screen.height);
        if (!result.ok()) {
            std::fprintf(stderr, "%s\n", result.error.c_str());
            logError("{}", result.error);
            return false;
        }
        platform_->script = std::move(result.script);
        platform_->hasScript = true;
    }

    SceneOptions so;
    so.level = options_.level;
    so.endless = options_.endless;
    so.autoplay = options_.autoplay;
    so.bot = botNamed(options_.bot).value_or(BotKind::Player);
    so.seed = options_.seed;
    so.volleys = options_.volleys;
    so.ads = options_.ads;
    so.headless = options_.headless;
    registerScenes(*world_, so);
    const int first = options_.scene.value_or(firstScene(so));
    if (!world_->scenes().loadScene(first)) {
        std::fprintf(stderr, "scene %d does not exist\n", first);
        return false;
    }
    return true;
}

int App::loop() {
    World& w = *world_;
    // A bot told how many volleys to play runs until it has played them.
    const bool volleyBound = options_.autoplay && options_.volleys;
    // A limit of 0 means no limit. An explicit --frames wins in both modes; without it a headless
    // run stops after 3600 frames, which is 60 seconds at 1/60 each, while a volley-bound bot or a
    // window runs until something asks to quit.
    const uint64_t limit = options_.frames.value_or(options_.headless && !volleyBound ? kDemoFrames : 0);
    PlatformWindow* window = platform_->window.get();
    uint64_t last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!w.quitRequested() && (limit == 0 || w.time.frameCount < limit)) {
        // The script is fed before the frame runs, so it is asked for the coming frame, one above
        // the current count.
        if (platform_->hasScript) platform_->script.feed(w.time.frameCount + 1, w.input);
        if (!window) {
            // Headless frames advance by a fixed step with no sleep, so they run as fast as the
            // machine allows while game time stays the same on each machine.
            w.frame(1.0 / 60.0);
            continue;
        }
        window->pollEvents(w);
        w.screen = window->drawableSize();
        const uint64_t now = SDL_GetPerformanceCounter();
        // Measured from one frame's start to the next, so the time spent presenting and sleeping
        // counts as game time too.
        const double dt = static_cast<double>(now - last) / frequency;
        last = now;
        w.frame(dt);
        window->present();
        if (!window->vsync()) {
            // Without vsync, sleep out the rest of the frame so the window does not spin a core.
            const double target = 1.0 / std::max(1, w.time.targetFrameRate);
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
            if (spent < target) SDL_Delay(static_cast<uint32_t>((target - spent) * 1000.0));
        }
    }
    return 0;
}

bool App::finish() {
    bool written = true;
    if (!options_.screenshotFile.empty()) {
        // The last state is drawn again into an offscreen picture instead of being read from the
        // window, so screenshots work headless too.
        Offscreen shot(world_->screen.width, world_->screen.height);
        if (!shot.ok()) {
            logError("screenshot {} not written: no {}x{} picture could be made", options_.screenshotFile,
                     world_->screen.width, world_->screen.height);
            written = false;
        } else {
            shot.draw(*world_);
            written = shot.savePng(options_.screenshotFile);
            if (written) logInfo("screenshot written to {}", options_.screenshotFile);
        }
    }
    // The dump is tried even when the screenshot failed; either failure alone makes the result
    // false.
    if (!options_.dumpFile.empty() && !writeSceneDump(*world_, options_.dumpFile)) written = false;
    if (const AutoplayBot* bot = AutoplayBot::instance) {
        for (const std::string& line : bot->summary()) std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    world_->prefs().flush();
    logInfo("stopped after {} frames", world_->time.frameCount);
    // The order matters: the callback points at the renderer and the world, and the renderer draws
    // through the window, so the window goes after both. The data folder stays until the App
    // itself is destroyed, because a temporary one is deleted with it.
    world_->onRender = nullptr;
    platform_->renderer.reset();
    world_.reset();
    platform_->window.reset();
    Audio::close();
    return written;
}

}  // namespace nv
