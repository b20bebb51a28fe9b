#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sdk/ad_setting.hpp"

namespace nv {

/// What the command line asked for.
struct AppOptions {
    bool headless = false;
    std::optional<uint64_t> frames;
    std::string dataDir;
    std::optional<uint64_t> seed;
    int screenWidth = 0;  // 0: the default of the mode
    int screenHeight = 0;
    std::optional<int> scene;
    std::optional<int> level;
    bool endless = false;
    std::string inputFile;
    std::string dumpFile;
    std::string screenshotFile;
    bool autoplay = false;
    std::string bot = "player";  ///< which bot --autoplay uses
    std::optional<int> volleys;
    bool quiet = false;
    std::vector<std::pair<std::string, int>> prefs;  ///< keys written to the store before the first scene
    std::optional<AdSetting> ads;                    ///< unset: settings.json decides
};

/// Reads "KEY=VALUE" (a non-empty key, a 32-bit integer) into key and value; false when it is not one.
bool parsePrefAssignment(const std::string& text, std::string& key, int& value);

/// Reads "WxH" into width and height; false when it is not two sides of 16 to 16384 pixels.
bool parseScreenSize(const std::string& text, int& width, int& height);

/// Parses argv; on --help or an error it prints and returns the exit code to leave with.
std::optional<int> parseAppOptions(int argc, char** argv, AppOptions& out);

}  // namespace nv
