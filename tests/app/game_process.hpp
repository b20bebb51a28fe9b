#pragma once
// The game run as a separate program, as a player, a script or a tool runs it:
// its output kept in files, its end awaited with a limit, and kills allowed.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/temp_dir.hpp"

extern char** environ;

namespace nv::test {

class GameProcess {
public:
    /// Starts the game with `args`; `env` entries "NAME=value" set a variable and "-NAME" removes one.
    explicit GameProcess(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
        std::vector<std::string> vars;
        for (char** e = environ; *e; ++e) vars.emplace_back(*e);
        for (const std::string& change : env) {
            const bool remove = change.front() == '-';
            const std::string name = remove ? change.substr(1) : change.substr(0, change.find('='));
            std::erase_if(vars, [&](const std::string& v) { return v.compare(0, name.size() + 1, name + "=") == 0; });
            if (!remove) vars.push_back(change);
        }
        std::vector<std::string> argv{NV_GAME_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> argp, envp;
        for (std::string& a : argv) argp.push_back(a.data());
        for (std::string& v : vars) envp.push_back(v.data());
        argp.push_back(nullptr);
        envp.push_back(nullptr);
        const std::string out = (files_.path() / "stdout").string(), err = (files_.path() / "stderr").string();
        pid_ = ::fork();
        if (pid_ == 0) {
            const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int in = ::open("/dev/null", O_RDONLY);
            ::dup2(o, 1);
            ::dup2(e, 2);
            ::dup2(in, 0);
            ::execve(argp[0], argp.data(), envp.data());
            ::_exit(127);
        }
    }
    ~GameProcess() {
        if (running()) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool running() const { return pid_ > 0 && !status_; }
    void kill(int signal) const { ::kill(pid_, signal); }

    /// The exit code, or minus the signal that ended it; a run past `limit` is killed and fails the test.
    int wait(std::chrono::seconds limit = std::chrono::seconds(120)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!status_) {
            int status = 0;
            const pid_t done = ::waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
                break;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the game ran past " << limit.count() << " s; killed. Its errors:\n" << errors();
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, nullptr, 0);
                status_ = -SIGKILL;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return *status_;
    }
    /// What it printed on its standard output and on its standard error.
    std::string output() const { return files_.read("stdout"); }
    std::string errors() const { return files_.read("stderr"); }
    /// The first line of its standard output.
    std::string firstLine() const {
        const std::string text = output();
        return text.substr(0, text.find('\n'));
    }

private:
    TempDir files_;
    pid_t pid_ = -1;
    std::optional<int> status_;
};

/// Waits until the game running as `pid` holds the lock of its data folder `folder`.
inline bool waitForLock(const std::filesystem::path& folder, pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(folder / "neonvolley.lock");
        int holder = 0;
        if (in >> holder && holder == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

}  // namespace nv::test
