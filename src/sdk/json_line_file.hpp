#pragma once
// An append-only file of JSON lines, the form the local outside-service stand-ins record in.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace nv {

class JsonLineFile {
public:
    explicit JsonLineFile(std::filesystem::path path) : path_(std::move(path)) {}

    /// Appends `line` as one line of compact JSON; throws std::runtime_error when it cannot be written.
    void append(const nlohmann::json& line) const;
    const std::filesystem::path& path() const { return path_; }

    /// The current UTC time as "YYYY-MM-DDTHH:MM:SS.mmmZ".
    static std::string utcTimestamp();

private:
    std::filesystem::path path_;
};

}  // namespace nv
