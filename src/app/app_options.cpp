#include "app/app_options.hpp"

#include <cstdio>
#include <regex>

#include <CLI/CLI.hpp>

namespace nv {

std::optional<int> parseAppOptions(int argc, char** argv, AppOptions& o) {
    CLI::App cli{"Neon Volley: aim, release a volley of balls, break the numbered bricks."};
    cli.add_flag("--headless", o.headless, "Run without a window or sound card (tests, bots, screenshots)");
    cli.add_option("--frames", o.frames, "Stop after N frames")->check(CLI::PositiveNumber);
    cli.add_option("--data-dir", o.dataDir, "Folder for progress, log and analytics (default: the user's data folder)");
    cli.add_option("--seed", o.seed, "Seed for every random draw, so a run can be repeated");
    std::string screen;
    cli.add_option("--screen", screen, "Screen size in pixels, WxH (headless default 1080x1920)");
    cli.add_option("--scene", o.scene, "Open this scene by build index (0 boot, 1 menu, 2 game, 3 ads, 4 designer)")
        ->check(CLI::Range(0, 99));
    cli.add_option("--level", o.level, "Open the game on this level index (0 is the first level)")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--endless", o.endless, "Open the game in the endless mode");
    cli.add_option("--input", o.inputFile, "Touch script: lines of 'frame x y phase [finger]', x and y from the top-left");
    cli.add_option("--dump", o.dumpFile, "At exit, write the scene tree as JSON to this file");
    cli.add_option("--screenshot", o.screenshotFile, "Write the last frame as a PNG to this file");
    cli.add_flag("--autoplay", o.autoplay, "Let the bot play");
    cli.add_option("--volleys", o.volleys, "With --autoplay: stop after N volleys")->check(CLI::PositiveNumber);
    cli.add_flag("--quiet", o.quiet, "Log warnings and errors only on the console");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    if (!screen.empty()) {
        static const std::regex kSize(R"((\d{2,5})x(\d{2,5}))");
        std::smatch m;
        if (!std::regex_match(screen, m, kSize)) {
            std::fprintf(stderr, "--screen: expected WxH such as 1080x1920, got '%s'\n", screen.c_str());
            return 2;
        }
        o.screenWidth = std::stoi(m[1]);
        o.screenHeight = std::stoi(m[2]);
    }
    if (o.level && o.endless) {
        std::fprintf(stderr, "--level and --endless exclude each other\n");
        return 2;
    }
    return std::nullopt;
}

}  // namespace nv
