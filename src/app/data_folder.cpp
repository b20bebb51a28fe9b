/*
 * Picks the folder a run plays in, creates it, locks it, and deletes it at the end if it was
 * temporary. prepare() settles on a path first and then tries the lock; when another process holds
 * it, an interactive run is refused and any other run gets a private copy filled by
 * copyForPrivateUse. The lock and the temporary folder last as long as the DataFolder object, so
 * it has to outlive whatever writes there.
 */
#include "app/data_folder.hpp"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/file_io.hpp"
#include "engine/core/folder_lock.hpp"
#include "engine/core/prefs_database.hpp"
#include "engine/gfx/platform_paths.hpp"
#include "sdk/local_remote_config.hpp"

namespace nv {

namespace {

namespace fs = std::filesystem;

// Must stay the name under which App::setUp opens the store, or a private copy would start without
// the player's progress.
constexpr const char* kPrefsFile = "prefs.sqlite";
// Long enough for the running copy to finish the frame it is saving.
constexpr std::chrono::milliseconds kSnapshotWait{2000};

// A new, empty folder only this process knows the name of.
std::string makeTemporary(const char* prefix, std::string& error) {
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) {
        error = "no temporary folder: " + ec.message();
        return {};
    }
    std::string pattern = (base / (std::string(prefix) + "XXXXXX")).string();
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer ending in a
    // null character.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) {
        error = "cannot make a folder in " + base.string() + ": " + std::strerror(errno);
        return {};
    }
    return name.data();
}

// What a private copy starts from: the progress as last saved, and the remote configuration.
std::string copyForPrivateUse(const std::string& from, const std::string& to) {
    // The other process may be writing this database right now, so it is taken as a snapshot and
    // not as a plain file copy.
    if (const std::string error = PrefsDatabase::snapshot((fs::path(from) / kPrefsFile).string(),
                                                          (fs::path(to) / kPrefsFile).string(), kSnapshotWait);
        !error.empty())
        return std::string(kPrefsFile) + " " + error;
    const FileText config =
        readRegularFile((fs::path(from) / LocalRemoteConfig::kFileName).string(), LocalRemoteConfig::kMaxFileBytes);
    // A configuration that cannot be read is left out and the copy still succeeds; one that was
    // read but cannot be written makes the copy fail.
    if (config.ok()) {
        if (const std::string error =
                writeWholeFile((fs::path(to) / LocalRemoteConfig::kFileName).string(), config.text);
            !error.empty())
            return std::string(LocalRemoteConfig::kFileName) + " " + error;
    }
    return {};
}

}  // namespace

std::unique_ptr<DataFolder> DataFolder::prepare(const Request& request, std::string& error) {
    // The constructor is private, which rules out make_unique.
    std::unique_ptr<DataFolder> folder(new DataFolder());
    if (!request.given.empty()) {
        folder->path_ = request.given;
    } else if (request.bot) {
        folder->path_ = makeTemporary("neonvolley-bot-", error);
        if (folder->path_.empty()) return nullptr;
        folder->temporary_ = true;
        folder->note_ = "The bot plays in the fresh folder " + folder->path_ +
                        " (removed at exit); the player's saved progress is not touched.";
    } else {
        folder->path_ = dataFolder();
        // With no user data folder to be found, the run plays in the current directory.
        if (folder->path_.empty()) folder->path_ = ".";
    }
    while (folder->path_.size() > 1 && folder->path_.back() == '/') folder->path_.pop_back();

    std::error_code ec;
    fs::create_directories(folder->path_, ec);
    if (ec) {
        error = "cannot create the data folder '" + folder->path_ + "': " + ec.message();
        return nullptr;
    }
    FolderLock::Attempt attempt = FolderLock::take(folder->path_, kLockFile);
    if (attempt.lock) {
        folder->lock_ = std::move(attempt.lock);
        return folder;
    }
    // Neither locked nor busy means locking itself failed. The run goes on without a lock, and the
    // reason is kept for App to log.
    if (!attempt.busy) {
        folder->unlocked_ = attempt.error;
        return folder;
    }
    const std::string holder = attempt.holder > 0 ? " (process " + std::to_string(attempt.holder) + ")" : "";
    if (request.interactive) {
        error = "Neon Volley is already running on the data folder " + folder->path_ + holder +
                "; switch to it, or close it first.";
        return nullptr;
    }
    const std::string shared = folder->path_;
    std::unique_ptr<DataFolder> copy(new DataFolder());
    copy->path_ = makeTemporary("neonvolley-copy-", error);
    if (copy->path_.empty()) return nullptr;
    // Set before the copying starts, so that a failure below deletes the half-filled folder
    // through the destructor.
    copy->temporary_ = true;
    if (const std::string failed = copyForPrivateUse(shared, copy->path_); !failed.empty()) {
        error = "Neon Volley is already running on the data folder " + shared + holder +
                ", and a private copy could not be made: " + failed;
        return nullptr;
    }
    copy->note_ = "Neon Volley is already running on the data folder " + shared + holder +
                  ": this run plays on a private copy in " + copy->path_ +
                  " (removed at exit), and its progress is not kept.";
    // The copy carries no lock, and its unlocked() stays empty, so App gives no warning about it.
    return copy;
}

DataFolder::~DataFolder() {
    // The lock file lies inside the folder, so the lock is let go before the folder is removed.
    // Removal errors are dropped, since a destructor must not throw.
    lock_.reset();
    if (!temporary_) return;
    std::error_code ec;
    fs::remove_all(path_, ec);
}

}  // namespace nv
