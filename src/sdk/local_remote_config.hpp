#pragma once
// The remote configuration service on this machine: "fetching" reads
// remote_config.json of the data folder, a flat JSON object of keys to values.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/remote_config_sdk.hpp"

namespace nv {

class LocalRemoteConfig final : public RemoteConfigSdk {
public:
    static constexpr const char* kFileName = "remote_config.json";
    /// A handful of flat keys needs a few hundred bytes; a larger file is refused unread.
    static constexpr size_t kMaxFileBytes = 1024 * 1024;

    /// Fetches from `dataDir`/remote_config.json.
    explicit LocalRemoteConfig(const std::filesystem::path& dataDir);

    void setDefaults(const std::map<std::string, std::string>& defaults) override;
    /// The keys of `text` when it is a JSON object (string, number and boolean values kept as text, others
    /// skipped with a log line); nothing, logged, when it is not.
    static std::optional<std::map<std::string, std::string>> parse(std::string_view text);

    /// Success when the file (a regular file of at most kMaxFileBytes) reads as a JSON object (string, number and
    /// boolean values are kept as text); an absent file, bad JSON or another root fails, is logged and changes nothing.
    FetchStatus fetch(std::chrono::seconds cacheExpiration) override;
    FetchStatus lastFetchStatus() const override { return last_; }
    bool activate() override;
    std::string getString(const std::string& key) const override;

private:
    std::optional<std::map<std::string, std::string>> readFile() const;

    std::filesystem::path file_;
    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> active_;
    std::optional<std::map<std::string, std::string>> fetched_;
    FetchStatus last_ = FetchStatus::NoFetchYet;
    std::optional<std::chrono::steady_clock::time_point> lastSuccess_;
};

}  // namespace nv
