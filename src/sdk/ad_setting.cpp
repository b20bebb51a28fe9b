/*
 * Turns the text of the ads setting into an AdSetting and decides from it whether an ad is
 * available at a given time. readAdSettingFile deals with the file and its JSON, then hands the
 * value to parseAdSetting and logs the error text that comes back. What is absent gives the
 * default, while what is present but unusable turns ads off, so a typing mistake never acts as
 * "always".
 */
#include "sdk/ad_setting.hpp"

#include <spdlog/fmt/fmt.h>
#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/file_io.hpp"
#include "engine/core/log.hpp"

namespace nv {

namespace {
constexpr double kMaxDelay = 86400;
constexpr size_t kMaxSettingsBytes = 64 * 1024;

AdSetting never() { return AdSetting{.mode = AdSetting::Mode::Never}; }
}  // namespace

bool AdSetting::availableAt(double realSeconds) const {
    switch (mode) {
        case Mode::Always:
            return true;
        case Mode::Never:
            return false;
        case Mode::After:
            return realSeconds >= afterSeconds;
    }
    // Reached only when `mode` holds a value outside the enum; that counts as no ad.
    return false;
}

std::string AdSetting::text() const {
    switch (mode) {
        case Mode::Always:
            return "always";
        case Mode::Never:
            return "never";
        case Mode::After:
            return fmt::format("after:{}", afterSeconds);
    }
    return "never";
}

std::optional<AdSetting> parseAdSetting(std::string_view text, std::string& error) {
    if (text == "always") return AdSetting{.mode = AdSetting::Mode::Always};
    if (text == "never") return never();
    constexpr std::string_view kAfter = "after:";
    if (text.starts_with(kAfter)) {
        const std::string_view number = text.substr(kAfter.size());
        double seconds = -1;
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), seconds);
        // from_chars stops at the first character it can't use, so `end` must be the end of the
        // text: "after:12.5" gives 12.5, but "after:12s" stops at the s and is refused. The
        // isfinite test turns away "inf" and "nan", which from_chars accepts.
        if (!number.empty() && ec == std::errc() && end == number.data() + number.size() && std::isfinite(seconds) &&
            seconds >= 0 && seconds <= kMaxDelay)
            return AdSetting{.mode = AdSetting::Mode::After, .afterSeconds = seconds};
        error = fmt::format("ads setting '{}': the delay must be seconds from 0 to {}", text, kMaxDelay);
        return std::nullopt;
    }
    error = fmt::format("ads setting '{}' is not always, never or after:SECONDS", text);
    return std::nullopt;
}

AdSetting readAdSettingFile(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = dataDir / "settings.json";
    const FileText read = readRegularFile(file.string(), kMaxSettingsBytes);
    if (read.missing) return AdSetting{};
    if (!read.ok()) {
        logError("settings.json {}: ads are off", read.error);
        return never();
    }
    // With exceptions switched off, bad JSON comes back as a discarded value, which the next test
    // catches.
    const nlohmann::json json = nlohmann::json::parse(read.text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        logError("settings.json is not a JSON object: ads are off");
        return never();
    }
    const auto it = json.find("ads");
    if (it == json.end()) return AdSetting{};
    if (!it->is_string()) {
        logError("settings.json: \"ads\" must be a string (always, never or after:SECONDS): ads are off");
        return never();
    }
    std::string error;
    if (auto s = parseAdSetting(it->get<std::string>(), error)) return *s;
    logError("settings.json: {}: ads are off", error);
    return never();
}

}  // namespace nv
