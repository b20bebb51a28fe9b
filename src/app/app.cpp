#include "app/app.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/scene_dump.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/touch_script.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/audio_clips.hpp"
#include "engine/gfx/audio_device.hpp"
#include "engine/gfx/offscreen.hpp"
#include "engine/gfx/platform_paths.hpp"
#include "engine/gfx/platform_window.hpp"
#include "engine/gfx/renderer.hpp"
#include "game/autoplay_bot.hpp"
#include "scenes/scene_registry.hpp"

namespace nv {

namespace {

constexpr int kHeadlessWidth = 1080;  // the reference resolution of the interface
constexpr int kHeadlessHeight = 1920;
constexpr uint64_t kDemoFrames = 60 * 60;  // a headless demo without --frames plays one minute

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

struct App::Platform {
    TouchScript script;
    bool hasScript = false;
    std::unique_ptr<PlatformWindow> window;
    std::unique_ptr<Renderer> renderer;
};

App::App(AppOptions options) : options_(std::move(options)), platform_(std::make_unique<Platform>()) {}

App::~App() = default;

int App::run() {
    if (!setUp()) return 1;
    const int code = loop();
    finish();
    return code;
}

bool App::setUp() {
    if (!options_.headless && !displayAvailable()) {
        std::printf("No display found: running the self-playing demo headless.\n");
        std::fflush(stdout);
        options_.headless = true;
        options_.autoplay = true;
    }
    if (options_.dataDir.empty()) options_.dataDir = dataFolder();
    if (options_.dataDir.empty()) options_.dataDir = ".";
    std::error_code ec;
    std::filesystem::create_directories(options_.dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create the data folder '%s': %s\n", options_.dataDir.c_str(),
                     ec.message().c_str());
        return false;
    }
    initLog((std::filesystem::path(options_.dataDir) / "neonvolley.log").string(), options_.quiet);

    world_ = std::make_unique<World>();
    world_->dataFolder = options_.dataDir;
    if (options_.seed) world_->random.setSeed(*options_.seed);
    world_->screen.width = options_.screenWidth > 0 ? options_.screenWidth : kHeadlessWidth;
    world_->screen.height = options_.screenHeight > 0 ? options_.screenHeight : kHeadlessHeight;
    if (!options_.headless) {
        WindowOptions wo;
        wo.width = options_.screenWidth > 0 ? options_.screenWidth : kWindowWidth;
        wo.height = options_.screenHeight > 0 ? options_.screenHeight : kWindowHeight;
        platform_->window = PlatformWindow::create(wo);
        if (!platform_->window) {
            std::printf("No window could be opened: running the self-playing demo headless.\n");
            std::fflush(stdout);
            options_.headless = true;
            options_.autoplay = true;
        } else {
            world_->screen = platform_->window->drawableSize();
            platform_->renderer = std::make_unique<Renderer>(platform_->window->renderer());
            Renderer* r = platform_->renderer.get();
            World* w = world_.get();
            world_->onRender = [r, w] { r->draw(*w); };
        }
    }
    AudioOptions audio;
    audio.useDevice = !options_.headless;
    Audio::open(audio);
    AudioClips::load();
    world_->setPrefs(Prefs::openFile((std::filesystem::path(options_.dataDir) / "prefs.sqlite").string()));

    if (!options_.inputFile.empty()) {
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
    const uint64_t limit = options_.frames.value_or(options_.headless && !volleyBound ? kDemoFrames : 0);
    PlatformWindow* window = platform_->window.get();
    uint64_t last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!w.quitRequested() && (limit == 0 || w.time.frameCount < limit)) {
        if (platform_->hasScript) platform_->script.feed(w.time.frameCount + 1, w.input);
        if (!window) {
            w.frame(1.0 / 60.0);
            continue;
        }
        window->pollEvents(w);
        w.screen = window->drawableSize();
        const uint64_t now = SDL_GetPerformanceCounter();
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

void App::finish() {
    if (!options_.screenshotFile.empty()) {
        Offscreen shot(world_->screen.width, world_->screen.height);
        if (shot.ok()) {
            shot.draw(*world_);
            if (shot.savePng(options_.screenshotFile)) logInfo("screenshot written to {}", options_.screenshotFile);
        }
    }
    if (!options_.dumpFile.empty()) writeSceneDump(*world_, options_.dumpFile);
    if (const AutoplayBot* bot = AutoplayBot::instance) {
        for (const std::string& line : bot->summary()) std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    world_->prefs().flush();
    logInfo("stopped after {} frames", world_->time.frameCount);
    world_->onRender = nullptr;
    platform_->renderer.reset();
    world_.reset();
    platform_->window.reset();
    Audio::close();
}

}  // namespace nv
