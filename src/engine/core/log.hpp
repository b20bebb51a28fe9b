#pragma once
// The game's log: spdlog to the console and, once a data folder is known, to a
// rotating file in it.
#include <string>

#include <spdlog/spdlog.h>

namespace nv {

/// Sends the log to the console and to `file` (rotating); an empty path keeps the console only.
void initLog(const std::string& file, bool quiet = false);
/// Lines logged at warning or error level since start (tests and bots check for none).
int loggedProblems();
/// The last line logged at warning or error level.
std::string lastProblem();

template <class... Args>
void logInfo(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    spdlog::info(fmt, std::forward<Args>(args)...);
}
template <class... Args>
void logWarning(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    spdlog::warn(fmt, std::forward<Args>(args)...);
}
template <class... Args>
void logError(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    spdlog::error(fmt, std::forward<Args>(args)...);
}

}  // namespace nv
