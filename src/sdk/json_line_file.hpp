#pragma once
// An append-only file of JSON lines, the form the local outside-service stand-ins record in.
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace nv {

class JsonLineFile {
public:
    explicit JsonLineFile(std::filesystem::path path) : path_(std::move(path)) {}

    /// Appends `line` as one line of compact JSON; throws std::runtime_error when it cannot be written.
    void append(const nlohmann::json& line) const;
    const std::filesystem::path& path() const { return path_; }

    /// Appends `text`, one whole line of JSON with its newline, as it is; asks nothing of the heap unless it
    /// throws std::runtime_error because the file cannot be written.
    void appendText(std::string_view text) const;

    /// The current UTC time as "YYYY-MM-DDTHH:MM:SS.mmmZ".
    static std::string utcTimestamp();
    static constexpr size_t kTimestampSize = 24;
    /// The same into `out`, which holds kTimestampSize characters and no terminator.
    static void utcTimestamp(char (&out)[kTimestampSize]);

private:
    std::filesystem::path path_;
};

}  // namespace nv
