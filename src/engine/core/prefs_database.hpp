#pragma once
// The SQLite file behind the preference store: one table of (key, value) rows,
// read whole at open and written by key in one transaction per flush.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace nv {

class PrefsDatabase {
public:
    enum class OpenStatus {
        Ok,
        Damaged,      ///< the file is not a usable store (not a database, corrupt, failed its check, wrong shape)
        Unavailable,  ///< the file could not be reached (locked, missing folder, I/O error); it may be healthy
    };
    struct OpenResult {
        std::unique_ptr<PrefsDatabase> db;  ///< set when status is Ok
        OpenStatus status = OpenStatus::Unavailable;
        std::string reason;  ///< why, when status is not Ok
    };
    struct WriteError {
        int kind = 0;  ///< SQLite's primary result code: one kind of failure (full disk, read-only, ...)
        std::string message;
    };

    /// Opens or creates the store at `path`, checks it and reads every row into `values`.
    static OpenResult open(const std::string& path, std::unordered_map<std::string, int>& values);
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    /// Writes the current value of each of `keys` in one transaction; nothing is written on failure.
    std::optional<WriteError> write(const std::vector<const std::string*>& keys,
                                    const std::unordered_map<std::string, int>& values);
    /// The file this store reads and writes.
    const std::string& path() const { return path_; }

private:
    explicit PrefsDatabase(std::string path) : path_(std::move(path)) {}
    OpenResult setUp(std::unordered_map<std::string, int>& values);
    std::optional<WriteError> fail(int rc, sqlite3_stmt* failed);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace nv
