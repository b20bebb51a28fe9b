#pragma once
// The SQLite file behind the preference store: one table of (key, value) rows,
// read whole at open and written by key in one transaction per flush.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/pref_values.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace nv {

class PrefsDatabase {
public:
    enum class OpenStatus {
        Ok,
        Damaged,      ///< SQLite reports the file corrupt or not a database, or it is not a usable store
        Busy,         ///< another program holds a lock on the file; it may open later
        Unavailable,  ///< the file could not be reached (no permission, not a file, missing folder, I/O error)
    };
    struct OpenResult {
        std::unique_ptr<PrefsDatabase> db;  ///< set when status is Ok
        OpenStatus status = OpenStatus::Unavailable;
        std::string reason;  ///< why, when status is not Ok
    };
    struct WriteError {
        int kind = 0;  ///< SQLite's primary result code: one kind of failure (full disk, read-only, ...)
        std::string message;
        bool busy = false;  ///< another program holds the file's lock
    };

    /// Opens or creates the store at `path`, waiting up to `busyWait` for another program's lock, checks it
    /// and reads every row into `values`. A file that may be read but not written opens read-only.
    static OpenResult open(const std::string& path, PrefValues& values, std::chrono::milliseconds busyWait);
    /// Copies the store at `from` into a new file `to` as one consistent snapshot, even while another
    /// program writes to it; "" on success (also when `from` does not exist), otherwise why.
    static std::string snapshot(const std::string& from, const std::string& to, std::chrono::milliseconds busyWait);
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    /// Writes the current value of each of `keys` (keys of `values`) in one transaction; nothing is
    /// written on failure.
    std::optional<WriteError> write(const std::vector<const std::string*>& keys, const PrefValues& values);
    /// How long a write waits for another program's lock before it fails as busy.
    void setBusyWait(std::chrono::milliseconds wait);
    /// True when the file was opened for reading only: writes would fail.
    bool readOnly() const { return readOnly_; }
    /// Why the file is read-only, when it is.
    const std::string& readOnlyReason() const { return readOnlyReason_; }
    /// The file this store reads and writes.
    const std::string& path() const { return path_; }

private:
    enum class Mode { ReadWrite, ReadOnly, Immutable };
    explicit PrefsDatabase(std::string path) : path_(std::move(path)) {}
    static int connect(const std::string& path, Mode mode, sqlite3** db);
    static OpenResult openAs(const std::string& path, Mode mode, PrefValues& values,
                             std::chrono::milliseconds busyWait);
    OpenResult setUp(Mode mode, std::chrono::milliseconds busyWait, PrefValues& values);
    OpenResult failure(int rc, const char* what) const;
    std::optional<WriteError> fail(int rc, sqlite3_stmt* failed);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    bool readOnly_ = false;
    std::string readOnlyReason_;
};

}  // namespace nv
