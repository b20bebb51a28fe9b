#pragma once
// The folder a run keeps its progress, log and analytics in. The player's
// folder is locked while a copy of the game plays on it, so a second copy
// cannot write its stale values over the first's progress; bots and headless
// runs that find it locked play on a private copy instead, and a bot with no
// folder given plays in a fresh one, never in the player's save.
#include <memory>
#include <optional>
#include <string>

namespace nv {

class FolderLock;

class DataFolder {
public:
    /// What the command line and the run's mode ask for.
    struct Request {
        std::string given;         ///< --data-dir, or empty
        bool bot = false;          ///< the bot plays (--autoplay or the demo)
        bool interactive = false;  ///< a player at a window: a locked folder stops the run
    };
    /// The folder for `request`, made and locked; nothing when the run must stop, with `error` saying why.
    static std::unique_ptr<DataFolder> prepare(const Request& request, std::string& error);
    /// Removes a temporary folder with everything in it.
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    /// The folder to use, ending in no separator.
    const std::string& path() const { return path_; }
    /// True for a fresh or copied folder that goes away at exit.
    bool temporary() const { return temporary_; }
    /// A line for the console saying where this run plays when it is not the folder asked for; or empty.
    const std::string& note() const { return note_; }
    /// Why the folder could not be locked (a read-only folder, ...); empty when it is locked or private.
    const std::string& unlocked() const { return unlocked_; }

    /// The lock file kept in the data folder.
    static constexpr const char* kLockFile = "neonvolley.lock";

private:
    DataFolder() = default;
    std::string path_;
    bool temporary_ = false;
    std::string note_;
    std::string unlocked_;
    std::unique_ptr<FolderLock> lock_;
};

}  // namespace nv
