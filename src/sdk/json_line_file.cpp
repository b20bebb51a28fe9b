#include "sdk/json_line_file.hpp"

#include <chrono>
#include <ctime>
#include <fstream>
#include <stdexcept>

#include <fmt/format.h>

namespace nv {

void JsonLineFile::append(const nlohmann::json& line) const {
    // Names from callers may hold broken UTF-8; replacing it keeps the line valid JSON.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::ofstream out(path_, std::ios::app | std::ios::binary);
    if (!out) throw std::runtime_error(fmt::format("{} cannot be opened for writing", path_.filename().string()));
    out << text << '\n';
    out.flush();
    if (!out) throw std::runtime_error(fmt::format("{} could not be written", path_.filename().string()));
}

std::string JsonLineFile::utcTimestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&secs, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &utc);
    return fmt::format("{}.{:03}Z", buf, millis);
}

}  // namespace nv
