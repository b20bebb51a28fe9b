#pragma once
// When the house ads have something to show: always, never, or from some
// seconds of real time after the start of the run. Read from the command line
// or from settings.json in the data folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nv {

struct AdSetting {
    enum class Mode { Always, Never, After };
    Mode mode = Mode::Always;
    double afterSeconds = 0;  ///< for After: real seconds since the start of the run

    /// Whether an ad is available `realSeconds` after the start of the run.
    bool availableAt(double realSeconds) const;
    /// "always", "never" or "after:S".
    std::string text() const;
};

/// "always", "never" or "after:S" with S whole or decimal seconds from 0 to 86400; nothing and `error` set otherwise.
std::optional<AdSetting> parseAdSetting(std::string_view text, std::string& error);

/// The setting of `dataDir`/settings.json ({"ads": "..."}): the default (always) when the file or the key is
/// absent; a file that cannot be read, bad JSON or a bad value is logged and reads as never.
AdSetting readAdSettingFile(const std::filesystem::path& dataDir);

}  // namespace nv
