#pragma once
#include <memory>

#include "app/app_options.hpp"

namespace nv {

class World;
class DataFolder;

/// One run of the game: sets up the data folder, log, store and scenes, then drives frames in a
/// window or headless until asked to stop.
class App {
public:
    explicit App(AppOptions options);
    ~App();
    /// Runs to the end; returns the process exit code.
    int run();

private:
    bool setUp();
    int loop();
    /// Writes what the options asked for at exit and shuts down; false when a file could not be written.
    bool finish();

    AppOptions options_;
    std::unique_ptr<DataFolder> dataFolder_;  // outlives the world: a temporary folder goes when the run ends
    std::unique_ptr<World> world_;
    struct Platform;
    std::unique_ptr<Platform> platform_;
};

}  // namespace nv
