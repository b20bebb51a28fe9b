#include "app/app_options.hpp"

#include <charconv>
#include <cstdio>
#include <string_view>

#include <CLI/CLI.hpp>

#include "scenes/scene_registry.hpp"

namespace nv {

namespace {
constexpr int kMinSide = 16, kMaxSide = 16384;  // below this nothing can be laid out; above, no surface fits

bool parseSide(std::string_view s, int& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && end == s.data() + s.size() && out >= kMinSide && out <= kMaxSide;
}
}  // namespace

bool parseScreenSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    return parseSide(std::string_view(text).substr(0, x), width) &&
           parseSide(std::string_view(text).substr(x + 1), height);
}

std::optional<int> parseAppOptions(int argc, char** argv, AppOptions& o) {
    CLI::App cli{"Neon Volley: aim, release a volley of balls, break the numbered bricks."};
    cli.add_flag("--headless", o.headless, "Run without a window or sound card (tests, bots, screenshots)");
    cli.add_option("--frames", o.frames, "Stop after N frames")->check(CLI::PositiveNumber);
    cli.add_option("--data-dir", o.dataDir, "Folder for progress, log and analytics (default: the user's data folder)");
    cli.add_option("--seed", o.seed, "Seed for every random draw, so a run can be repeated");
    std::string screen;
    cli.add_option("--screen", screen, "Screen size in pixels, WxH (headless default 1080x1920)");
    cli.add_option("--scene", o.scene, "Open this scene by build index instead of the boot scene: " + sceneListText())
        ->check(CLI::Range(0, 99));
    cli.add_option("--level", o.level, "Open the game on this level index (0 is the first level)")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--endless", o.endless, "Open the game in the endless mode");
    cli.add_option("--input", o.inputFile,
                   "Touch script: lines of 'frame x y phase [finger]', x and y from the top-left");
    cli.add_option("--dump", o.dumpFile, "At exit, write the scene tree as JSON to this file");
    cli.add_option("--screenshot", o.screenshotFile, "Write the last frame as a PNG to this file");
    cli.add_flag("--autoplay", o.autoplay, "Let the bot play");
    cli.add_option("--bot", o.bot,
                   "Which bot plays: player (sees what a player sees and aims a little off; the default) or planner "
                   "(traces every shot far ahead); implies --autoplay")
        ->check(CLI::IsMember({"player", "planner"}));
    cli.add_option("--volleys", o.volleys, "With --autoplay: stop after N volleys")->check(CLI::PositiveNumber);
    cli.add_flag("--quiet", o.quiet, "Log warnings and errors only on the console");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    if (!screen.empty()) {
        if (!parseScreenSize(screen, o.screenWidth, o.screenHeight)) {
            std::fprintf(stderr, "--screen: expected WxH from 16x16 to 16384x16384, such as 1080x1920, got '%s'\n",
                         screen.c_str());
            return 2;
        }
    }
    if (cli.count("--bot")) o.autoplay = true;
    if (o.level && o.endless) {
        std::fprintf(stderr, "--level and --endless exclude each other\n");
        return 2;
    }
    return std::nullopt;
}

}  // namespace nv
