#include "sdk/local_remote_config.hpp"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"

namespace nv {

LocalRemoteConfig::LocalRemoteConfig(const std::filesystem::path& dataDir) : file_(dataDir / kFileName) {}

void LocalRemoteConfig::setDefaults(const std::map<std::string, std::string>& defaults) { defaults_ = defaults; }

FetchStatus LocalRemoteConfig::fetch(std::chrono::seconds cacheExpiration) {
    const auto now = std::chrono::steady_clock::now();
    if (cacheExpiration.count() > 0 && lastSuccess_ && now - *lastSuccess_ < cacheExpiration) {
        last_ = FetchStatus::Success;
        return last_;
    }
    std::optional<std::map<std::string, std::string>> values = readFile();
    if (!values) {
        last_ = FetchStatus::Failure;
        return last_;
    }
    fetched_ = std::move(values);
    lastSuccess_ = now;
    last_ = FetchStatus::Success;
    return last_;
}

std::optional<std::map<std::string, std::string>> LocalRemoteConfig::readFile() const {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) {
        logInfo("Remote configuration fetch failed: {} not found; keeping the active values", kFileName);
        return std::nullopt;
    }
    std::ifstream in(file_, std::ios::binary);
    if (!in.is_open()) {
        logWarning("Remote configuration fetch failed: {} cannot be read; keeping the active values", kFileName);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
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
        if (value.is_string())
            values[key] = value.get<std::string>();
        else if (value.is_number() || value.is_boolean())
            values[key] = value.dump();
        else
            logWarning("Remote configuration key \"{}\" skipped: its value is not a string, number or boolean", key);
    }
    return values;
}

bool LocalRemoteConfig::activate() {
    if (!fetched_) return false;
    active_ = std::move(*fetched_);
    fetched_.reset();
    return true;
}

std::string LocalRemoteConfig::getString(const std::string& key) const {
    if (const auto it = active_.find(key); it != active_.end()) return it->second;
    if (const auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return {};
}

}  // namespace nv
