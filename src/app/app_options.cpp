/*
 * Turns the command line into AppOptions. CLI11 fills the plain fields directly, while frames,
 * seed, screen, ads and preferences arrive as text and are checked after the parse. An empty
 * result means the run may start; a number is the exit code, either CLI11's own or 2 for a value
 * refused here. On such an exit the options may be half filled, so the caller must not use them.
 */
#include "app/app_options.hpp"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "game/autoplay_bot.hpp"

#include "scenes/scene_registry.hpp"
#include "services/stored_progress.hpp"

namespace nv {

namespace {
constexpr int kMinSide = 16, kMaxSide = 16384;  // below this nothing can be laid out; above, no surface fits

// CLI11 reads 64-bit numbers through strtoull, which wraps "-1" and saturates "2^64": read them here.
bool parseWhole(std::string_view s, uint64_t& out) {
    if (s.empty() || s.front() < '0' || s.front() > '9') return false;
    // Parsing has to reach the last character, so "12x" fails, and a value of 2^64 or more comes
    // back as out of range instead of being wrapped or saturated.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && end == s.data() + s.size();
}

// The number may already be stored in out when the range check fails: "8" writes 8 and returns
// false. Callers must go by the result.
bool parseSide(std::string_view s, int& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && end == s.data() + s.size() && out >= kMinSide && out <= kMaxSide;
}
}  // namespace

// Splits at the first lowercase x. "1080x1920" gives 1080 and 1920; "10x20x30" fails because its
// second part, "20x30", is not a whole number. Width can be changed even when height is refused.
bool parseScreenSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    return parseSide(std::string_view(text).substr(0, x), width) &&
           parseSide(std::string_view(text).substr(x + 1), height);
}

// For "coin=500" the split is at 4, the key is "coin" and the value 500. A negative value such as
// "coin=-5" passes, "coin=+5" does not, because from_chars takes no plus sign. The key is written
// only on success.
bool parsePrefAssignment(const std::string& text, std::string& key, int& value) {
    const size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == text.size()) return false;
    const std::string_view digits = std::string_view(text).substr(eq + 1);
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc{} || end != digits.data() + digits.size()) return false;
    key = text.substr(0, eq);
    return true;
}

std::optional<int> parseAppOptions(int argc, char** argv, AppOptions& o) {
    CLI::App cli{"Neon Volley: aim, release a volley of balls, break the numbered bricks."};
    cli.add_flag("--headless", o.headless, "Run without a window or sound card (tests, bots, screenshots)");
    // Kept as text so that parseWhole can judge them after the parse.
    std::string frames, seed;
    auto* framesOption = cli.add_option("--frames", frames, "Stop after N frames");
    cli.add_option("--data-dir", o.dataDir, "Folder for progress, log and analytics (default: the user's data folder)");
    auto* seedOption = cli.add_option("--seed", seed, "Seed for every random draw, so a run can be repeated");
    std::string screen;
    cli.add_option("--screen", screen, "Screen size in pixels, WxH (headless default 1080x1920)");
    cli.add_option("--scene", o.scene, "Open this scene by build index instead of the boot scene: " + sceneListText())
        ->check(CLI::Range(0, 99));
    cli.add_option("--level", o.level,
                   fmt::format("Open the game on this level index (0 is the first level; indices past 99 "
                               "replay 65 to 99 in turn, up to {})",
                               StoredProgress::kLastLevelIndex))
        ->check(CLI::Range(0, StoredProgress::kLastLevelIndex));
    cli.add_flag("--endless", o.endless, "Open the game in the endless mode");
    cli.add_option("--input", o.inputFile,
                   "Touch script: lines of 'frame x y phase [finger]', x and y from the top-left");
    cli.add_option("--dump", o.dumpFile, "At exit, write the scene tree as JSON to this file");
    cli.add_option("--screenshot", o.screenshotFile, "Write the last frame as a PNG to this file");
    cli.add_flag("--autoplay", o.autoplay, "Let the bot play");
    cli.add_option("--bot", o.bot,
                   "Which bot plays: player (sees what a player sees and aims a little off; the default) or planner "
                   "(traces every shot far ahead); implies --autoplay");
    cli.add_option("--volleys", o.volleys, "With --autoplay: stop after N volleys")->check(CLI::PositiveNumber);
    std::string ads;
    cli.add_option("--ads", ads,
                   "When house ads are available: always, never or after:S (S seconds after the start); "
                   "overrides settings.json");
    cli.add_flag("--quiet", o.quiet, "Log warnings and errors only on the console");
    std::vector<std::string> prefs;
    cli.add_option("--pref", prefs,
                   "Write an integer to the preference store before the game starts, KEY=VALUE such as coin=500 "
                   "(repeatable; for testing and level design)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // exit() prints the help or the error message and gives the matching code, which is 0 for
        // --help.
        return cli.exit(e);
    }
    // Testing the count and not the text means an empty --frames value is refused instead of
    // ignored. Zero is refused as well, since App::loop reads a limit of 0 as endless.
    if (framesOption->count() > 0) {
        uint64_t n = 0;
        if (!parseWhole(frames, n) || n == 0) {
            std::fprintf(stderr, "--frames: expected a whole number from 1 to %llu, got '%s'\n",
                         static_cast<unsigned long long>(UINT64_MAX), frames.c_str());
            return 2;
        }
        o.frames = n;
    }
    // Unlike the frame count, 0 is a valid seed; the optional tells it apart from no seed at all.
    if (seedOption->count() > 0) {
        uint64_t n = 0;
        if (!parseWhole(seed, n)) {
            std::fprintf(stderr, "--seed: expected a whole number from 0 to %llu, got '%s'\n",
                         static_cast<unsigned long long>(UINT64_MAX), seed.c_str());
            return 2;
        }
        o.seed = n;
    }
    // Without --screen both sides stay 0, and App picks the default for a window or a headless
    // run.
    if (!screen.empty()) {
        if (!parseScreenSize(screen, o.screenWidth, o.screenHeight)) {
            std::fprintf(stderr, "--screen: expected WxH from 16x16 to 16384x16384, such as 1080x1920, got '%s'\n",
                         screen.c_str());
            return 2;
        }
    }
    // An unknown name has to stop here, because App falls back to the player bot for names it
    // cannot resolve and would run the wrong one without a word. Naming a bot also turns autoplay
    // on.
    if (cli.count("--bot")) {
        if (!botNamed(o.bot)) {
            std::fprintf(stderr, "--bot: expected player or planner, got '%s'\n", o.bot.c_str());
            return 2;
        }
        o.autoplay = true;
    }
    for (const std::string& p : prefs) {
        std::string key;
        int value = 0;
        if (!parsePrefAssignment(p, key, value)) {
            std::fprintf(stderr, "--pref: expected KEY=VALUE with a 32-bit integer value, such as coin=500, got '%s'\n",
                         p.c_str());
            return 2;
        }
        // Order and repeats are kept. App writes the pairs in this order, so after coin=1 and
        // coin=2 the store holds 2.
        o.prefs.emplace_back(std::move(key), value);
    }
    if (!ads.empty()) {
        std::string error;
        o.ads = parseAdSetting(ads, error);
        if (!o.ads) {
            // As a bad settings.json: said, and no ads rather than no game.
            std::fprintf(stderr, "--ads: %s; ads are off\n", error.c_str());
            o.ads = AdSetting{.mode = AdSetting::Mode::Never};
        }
    }
    // This tests whether a level was given, not its value, so --level 0 conflicts with --endless
    // too.
    if (o.level && o.endless) {
        std::fprintf(stderr, "--level and --endless exclude each other\n");
        return 2;
    }
    return std::nullopt;
}

}  // namespace nv
