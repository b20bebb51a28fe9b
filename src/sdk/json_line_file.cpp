/*
 * Adds text to the end of a file, which is opened and closed again on each call, and makes UTC
 * timestamps. append turns a JSON value into one line and ends it with a newline; appendText
 * writes its bytes as given, so the caller supplies the newline. Both throw when the writing
 * fails.
 */
#include "sdk/json_line_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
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

void JsonLineFile::appendText(std::string_view text) const {
    // A plain descriptor: a stream would take a buffer from the heap on every line.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error(fmt::format("{} cannot be opened for writing", path_.filename().string()));
    size_t written = 0;
    // write may take only part of the text: if 60 of 100 bytes went out, the next round offers the
    // last 40. A call interrupted by a signal is simply repeated.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    ::close(fd);
    // Tested after the close, so a failure leaves no descriptor open; bytes already written stay
    // in the file.
    if (written < text.size())
        throw std::runtime_error(fmt::format("{} could not be written", path_.filename().string()));
}

std::string JsonLineFile::utcTimestamp() {
    char buf[kTimestampSize];
    utcTimestamp(buf);
    // The buffer has no terminating zero, so the length is passed along.
    return std::string(buf, kTimestampSize);
}

void JsonLineFile::utcTimestamp(char (&out)[kTimestampSize]) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&secs, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &utc);
    // Milliseconds are padded to three digits, 7 becoming "007", which keeps every timestamp
    // equally long.
    fmt::format_to_n(out, kTimestampSize, "{:.19}.{:03}Z", buf, millis);
}

}  // namespace nv
