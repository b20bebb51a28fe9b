/*
 * Serves configuration values from a local JSON file through three maps: defaults, fetched values
 * and active values. fetch parses the file into the fetched map, activate moves that map over the
 * active one, and getString looks in the active values before the defaults. New file contents
 * therefore stay invisible until activate, and a failed fetch leaves all three maps as they were.
 */
#include "sdk/local_remote_config.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/file_io.hpp"
#include "engine/core/log.hpp"

namespace nv {

LocalRemoteConfig::LocalRemoteConfig(const std::filesystem::path& dataDir) : file_(dataDir / kFileName) {}

void LocalRemoteConfig::setDefaults(const std::map<std::string, std::string>& defaults) { defaults_ = defaults; }

FetchStatus LocalRemoteConfig::fetch(std::chrono::seconds cacheExpiration) {
    const auto now = std::chrono::steady_clock::now();
    // With an expiration of 60, a call 20 seconds after a good read reports Success without
    // touching the file or staging new values; an expiration of 0 reads every time.
    if (cacheExpiration.count() > 0 && lastSuccess_ && now - *lastSuccess_ < cacheExpiration) {
        last_ = FetchStatus::Success;
        return last_;
    }
    std::optional<std::map<std::string, std::string>> values = readFile();
    if (!values) {
        // lastSuccess_ is left alone, so the cache period still counts from the last good read.
        last_ = FetchStatus::Failure;
        return last_;
    }
    fetched_ = std::move(values);
    lastSuccess_ = now;
    last_ = FetchStatus::Success;
    return last_;
}

std::optional<std::map<std::string, std::string>> LocalRemoteConfig::readFile() const {
    const FileText file = readRegularFile(file_.string(), kMaxFileBytes);
    if (file.missing) {
        logInfo("Remote configuration fetch failed: {} not found; keeping the active values", kFileName);
        return std::nullopt;
    }
    if (!file.ok()) {
        logWarning("Remote configuration fetch failed: {} {}; keeping the active values", kFileName, file.error);
        return std::nullopt;
    }
    return parse(file.text);
}

std::optional<std::map<std::string, std::string>> LocalRemoteConfig::parse(std::string_view text) {
    // The configuration is flat: whatever sits inside a nested value is dropped as it is read, so
    // deep nesting costs neither memory nor stack.
    const nlohmann::json::parser_callback_t flat = [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        // In {"a":1,"b":{"c":2}} the entries a and b are at depth 1 and c at depth 2, so c is
        // dropped and b remains as an empty object, which the loop below skips with a warning.
        return depth <= 1;
    };
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text, flat);
    } catch (const nlohmann::json::exception& e) {
        logWarning("Remote configuration fetch failed: {} is not valid JSON ({}); keeping the active values", kFileName,
                   e.what());
        return std::nullopt;
    }
    if (!doc.is_object()) {
        logWarning("Remote configuration fetch failed: {} is not a JSON object; keeping the active values", kFileName);
        return std::nullopt;
    }
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : doc.items()) {
        // Strings are taken with get because dump would add quotes; for the others dump gives
        // plain text, so 3 becomes "3" and true becomes "true".
        if (value.is_string())
            values[key] = value.get<std::string>();
        else if (value.is_number() || value.is_boolean())
            values[key] = value.dump();
        else
            logWarning("Remote configuration key {} skipped: its value is not a string, number or boolean",
                       nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
    return values;
}

bool LocalRemoteConfig::activate() {
    if (!fetched_) return false;
    // The whole set is replaced, not merged, so a key gone from the file falls back to its
    // default.
    active_ = std::move(*fetched_);
    // A moved-from optional still holds a value; without the reset a second activate would install
    // the emptied map.
    fetched_.reset();
    return true;
}

std::string LocalRemoteConfig::getString(const std::string& key) const {
    if (const auto it = active_.find(key); it != active_.end()) return it->second;
    if (const auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return {};
}

}  // namespace nv
