#include "engine/core/log.hpp"

#include <atomic>
#include <mutex>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace nv {

namespace {

std::atomic<int> gProblems{0};
std::mutex gLastMutex;
std::string gLast;

// Counts warnings and errors so that tests and the bot can tell a clean run.
class ProblemCounter final : public spdlog::sinks::base_sink<std::mutex> {
protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        if (msg.level < spdlog::level::warn) return;
        ++gProblems;
        std::lock_guard lock(gLastMutex);
        gLast.assign(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}
};

constexpr size_t kLogFileBytes = 2 * 1024 * 1024;  // two files of 2 MiB keep a long session
constexpr size_t kLogFiles = 2;

}  // namespace

void initLog(const std::string& file, bool quiet) {
    {
        // A warning in play keeps its text without asking the heap, unless it is longer than this.
        constexpr size_t kLastProblemRoom = 256;
        std::lock_guard lock(gLastMutex);
        gLast.reserve(kLastProblemRoom);
    }
    std::vector<spdlog::sink_ptr> sinks;
    auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    console->set_level(quiet ? spdlog::level::warn : spdlog::level::info);
    sinks.push_back(console);
    sinks.push_back(std::make_shared<ProblemCounter>());
    if (!file.empty()) {
        try {
            sinks.push_back(std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file, kLogFileBytes, kLogFiles));
        } catch (const spdlog::spdlog_ex& e) {
            console->log(spdlog::details::log_msg("neonvolley", spdlog::level::warn,
                                                  std::string("log file not opened: ") + e.what()));
        }
    }
    auto logger = std::make_shared<spdlog::logger>("neonvolley", sinks.begin(), sinks.end());
    logger->set_level(spdlog::level::info);
    logger->flush_on(spdlog::level::warn);
    logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
    spdlog::set_default_logger(logger);
}

int loggedProblems() { return gProblems.load(); }

std::string lastProblem() {
    std::lock_guard lock(gLastMutex);
    return gLast;
}

}  // namespace nv
