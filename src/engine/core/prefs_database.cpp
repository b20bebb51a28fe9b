/*
 * Loads a table of integers from a SQLite file into a caller's map and writes chosen keys back,
 * one transaction per call. open() tries a writable connection first, then a read-only and an
 * immutable one; every try runs setUp(), which checks the file, reads the rows and, for a writable
 * store, prepares the statements write() reuses. failure() sorts SQLite codes met while opening
 * into Damaged, Busy or Unavailable, while fail() handles those met while writing and rolls back.
 * snapshot() stands apart and works on connections of its own.
 */
#include "engine/core/prefs_database.hpp"

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>

#include <sqlite3.h>
#include <unistd.h>

#include "engine/core/log.hpp"

namespace nv {

namespace {

namespace fs = std::filesystem;

// Every statement is fixed text; keys and values only ever travel as bound parameters.
constexpr const char* kQuickCheck = "PRAGMA quick_check";
constexpr const char* kJournalWal = "PRAGMA journal_mode=WAL";
// With WAL, NORMAL syncs only at checkpoints: a committed frame survives the
// process being killed, and a power cut can at worst roll back to an earlier
// commit, never corrupt the file. FULL would put an fsync on the frame that saves.
constexpr const char* kSynchronous = "PRAGMA synchronous=NORMAL";
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
constexpr const char* kSelectAll = "SELECT key, value FROM prefs";
constexpr const char* kCountTables = "SELECT count(*) FROM sqlite_schema";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
// IMMEDIATE takes the write lock up front, so a locked file fails before any row is sent.
constexpr const char* kBegin = "BEGIN IMMEDIATE";
constexpr const char* kCommit = "COMMIT";
constexpr const char* kRollback = "ROLLBACK";

// An extended result code carries its primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517,
// and 517 & 0xff gives 5, SQLITE_BUSY.
int primary(int rc) { return rc & 0xff; }

bool busy(int rc) { return primary(rc) == SQLITE_BUSY || primary(rc) == SQLITE_LOCKED; }

struct Finalize {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

// When preparing fails the returned Statement is empty and `rc` holds the reason, so callers look
// at `rc` before they step it.
Statement prepare(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    return Statement(stmt);
}

// SQLite takes the wait as an int: a negative wait becomes 0, which means no waiting, and one
// beyond INT_MAX is capped instead of wrapping.
int busyMs(std::chrono::milliseconds wait) {
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(wait.count(), 0, INT_MAX));
}

// A read-only folder has no room for the -shm file SQLite reads a WAL through; an immutable
// open reads the file alone. The path is percent-encoded so '?', '#' or '%' in a folder name
// stay part of the path instead of becoming URI parameters.
std::string immutableUri(const std::string& path) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : path) {
        // Unsigned, because a plain char above 0x7f may be negative and would index before the
        // start of kHex. '#' is 0x23, so its halves 2 and 3 give "%23".
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || c == '/' || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[b >> 4];
            uri += kHex[b & 0xf];
        }
    }
    return uri + "?immutable=1";
}

std::string notAFile(const fs::file_status& status) {
    switch (status.type()) {
        case fs::file_type::directory:
            return "is a folder, not a database file";
        case fs::file_type::fifo:
            return "is a pipe, not a database file";
        case fs::file_type::socket:
            return "is a socket, not a database file";
        case fs::file_type::character:
        case fs::file_type::block:
            return "is a device, not a database file";
        default:
            return "is not a regular file";
    }
}

}  // namespace

// Even a failed open usually leaves a handle in `*db`; the caller owns it, can read the error text
// from it and has to close it.
int PrefsDatabase::connect(const std::string& path, Mode mode, sqlite3** db) {
    switch (mode) {
        case Mode::ReadWrite:
            return sqlite3_open_v2(path.c_str(), db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        case Mode::ReadOnly:
            return sqlite3_open_v2(path.c_str(), db, SQLITE_OPEN_READONLY, nullptr);
        case Mode::Immutable:
            return sqlite3_open_v2(immutableUri(path).c_str(), db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    }
    return SQLITE_MISUSE;
}

PrefsDatabase::OpenResult PrefsDatabase::open(const std::string& path, PrefValues& values,
                                              std::chrono::milliseconds busyWait) {
    // Looked at first: SQLite would block forever reading a pipe, and a folder is no damage to repair.
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!ec && fs::exists(status) && !fs::is_regular_file(status))
        return {nullptr, OpenStatus::Unavailable, notAFile(status)};

    // A path with no file passes the check above, and this attempt creates the file.
    OpenResult writable = openAs(path, Mode::ReadWrite, values, busyWait);
    if (writable.status != OpenStatus::Unavailable || !fs::is_regular_file(path, ec)) return writable;

    // A healthy file we may not write (read-only file or folder) is still the player's progress: read it.
    for (const Mode mode : {Mode::ReadOnly, Mode::Immutable}) {
        // An attempt that failed midway may have stored some rows already; they must not mix with
        // those of the next one.
        values.clear();
        OpenResult readable = openAs(path, mode, values, busyWait);
        if (readable.status == OpenStatus::Ok) {
            // A bare file name has an empty parent path; "." makes access() look at the current
            // folder.
            const std::string folder =
                fs::path(path).parent_path().empty() ? "." : fs::path(path).parent_path().string();
            readable.db->readOnly_ = true;
            // The first cause that applies is given: the file's own permission, then its folder's,
            // and otherwise what SQLite said when the writable open failed.
            readable.db->readOnlyReason_ = ::access(path.c_str(), W_OK) != 0     ? "the file is write-protected"
                                           : ::access(folder.c_str(), W_OK) != 0 ? "its folder is write-protected"
                                                                                 : writable.reason;
            return readable;
        }
        // A Busy result must not go on to Immutable, which takes no locks and could read a file
        // while another program changes it.
        if (readable.status != OpenStatus::Unavailable) return readable;
    }
    values.clear();
    return writable;
}

PrefsDatabase::OpenResult PrefsDatabase::openAs(const std::string& path, Mode mode, PrefValues& values,
                                                std::chrono::milliseconds busyWait) {
    std::unique_ptr<PrefsDatabase> db(new PrefsDatabase(path));
    // setUp() leaves `db` empty even on Ok, because only this function owns the object. On failure
    // the object dies here, and its destructor closes the connection.
    OpenResult result = db->setUp(mode, busyWait, values);
    if (result.status == OpenStatus::Ok) {
        result.db = std::move(db);
    } else if (db->db_) {
        // Closing would checkpoint a WAL into the bad file and delete it: keep both as they were found.
        sqlite3_db_config(db->db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    return result;
}

PrefsDatabase::OpenResult PrefsDatabase::failure(int rc, const char* what) const {
    const int kind = primary(rc);
    // Without a handle only the generic text for the code is available. With one, the system's
    // error is added when there is one, such as "(Permission denied)".
    std::string detail = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    if (const int error = db_ ? sqlite3_system_errno(db_) : 0; error != 0)
        detail += std::string(" (") + std::strerror(error) + ")";
    OpenResult r;
    r.reason = std::string(what) + ": " + detail;
    // Only SQLite's own verdict makes a file damaged; a file we cannot reach may be perfectly healthy.
    if (kind == SQLITE_NOTADB || kind == SQLITE_CORRUPT) {
        r.status = OpenStatus::Damaged;
    } else if (busy(rc)) {
        r.status = OpenStatus::Busy;
    } else {
        r.status = OpenStatus::Unavailable;
    }
    return r;
}

// The order matters: the lock wait is set before the first statement that can meet a lock, the
// check runs before anything is written, the table exists before it is read, and the upsert is
// prepared last because it compiles against that table.
PrefsDatabase::OpenResult PrefsDatabase::setUp(Mode mode, std::chrono::milliseconds busyWait, PrefValues& values) {
    if (const int rc = connect(path_, mode, &db_); rc != SQLITE_OK) return failure(rc, "cannot be opened");
    sqlite3_busy_timeout(db_, busyMs(busyWait));
    // SQLite quietly opens a write-protected file read-only even when asked for writing.
    readOnly_ = mode != Mode::ReadWrite || sqlite3_db_readonly(db_, "main") == 1;
    if (readOnly_ && mode == Mode::ReadWrite) readOnlyReason_ = "the file is write-protected";

    {
        int rc;
        // Opening a connection does not read the file yet, so a file that is no database is
        // usually noticed here first.
        const Statement check = prepare(db_, kQuickCheck, rc);
        if (rc != SQLITE_OK) return failure(rc, "cannot be read");
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return failure(rc, "cannot be read");
        const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        // A sound file gives the single row "ok"; otherwise the rows describe problems, and the
        // first one serves as the reason.
        const std::string verdict = first ? first : "";
        if (verdict != "ok") return {nullptr, OpenStatus::Damaged, "failed its integrity check: " + verdict};
    }
    if (!readOnly_) {
        int rc;
        const Statement wal = prepare(db_, kJournalWal, rc);
        if (rc == SQLITE_OK) rc = sqlite3_step(wal.get());
        if (rc != SQLITE_ROW) return failure(rc, "cannot switch to WAL");
        const auto* journal = reinterpret_cast<const char*>(sqlite3_column_text(wal.get(), 0));
        if (!journal || std::string(journal) != "wal")
            logWarning("preference store {}: journal stays '{}' instead of WAL", path_, journal ? journal : "?");
        if (rc = sqlite3_exec(db_, kSynchronous, nullptr, nullptr, nullptr); rc != SQLITE_OK)
            return failure(rc, "cannot be configured");
        // An existing table is left as it is, whatever its columns; a wrong shape shows up when
        // the select or the upsert is prepared.
        if (rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr); rc != SQLITE_OK)
            return failure(rc, "cannot create its table");
    }

    {
        int rc;
        const Statement select = prepare(db_, kSelectAll, rc);
        if (rc != SQLITE_OK) {
            // SQLITE_ERROR here means the SQL does not fit the file, such as a missing table or
            // column. Other codes concern access to the file, so failure() sorts them.
            if (primary(rc) != SQLITE_ERROR) return failure(rc, "cannot be read");
            // Copied now, because the next prepare replaces the connection's error text.
            const std::string why = std::string("has no usable prefs table: ") + sqlite3_errmsg(db_);
            // A read-only file that was never written to holds no tables at all: an empty store.
            const Statement count = prepare(db_, kCountTables, rc);
            if (readOnly_ && rc == SQLITE_OK && sqlite3_step(count.get()) == SQLITE_ROW &&
                sqlite3_column_int(count.get(), 0) == 0)
                return {nullptr, OpenStatus::Ok, {}};
            return {nullptr, OpenStatus::Damaged, why};
        }
        while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
            // SQLite allows NULL in a TEXT PRIMARY KEY; such a row has no name to be stored under.
            if (sqlite3_column_type(select.get(), 0) == SQLITE_NULL) continue;
            // Read as bytes: a key may hold any character, NUL included.
            const auto* key = static_cast<const char*>(sqlite3_column_blob(select.get(), 0));
            const int keyBytes = sqlite3_column_bytes(select.get(), 0);
            // A key of zero length comes back as a null pointer, which std::string must not be
            // given.
            std::string keyName(key ? key : "", static_cast<size_t>(keyBytes));
            // The type is asked for before the value is read, since reading may convert it and the
            // type is undefined afterwards.
            const int type = sqlite3_column_type(select.get(), 1);
            const sqlite3_int64 value = sqlite3_column_int64(select.get(), 1);
            // A stored 3000000000 is above INT_MAX (2147483647), so it is skipped rather than cut
            // down to a wrong number.
            if (type != SQLITE_INTEGER || value < INT_MIN || value > INT_MAX) {
                logWarning("preference store {}: key '{}' does not hold a 32-bit integer; it reads as absent", path_,
                           keyName);
                continue;
            }
            values[std::move(keyName)] = static_cast<int>(value);
        }
        // Any other end means reading broke off, with `values` holding just the rows up to that
        // point.
        if (rc != SQLITE_DONE) return failure(rc, "cannot be read");
    }
    // The write statements stay null here; write() turns a read-only store away before it would
    // use them.
    if (readOnly_) return {nullptr, OpenStatus::Ok, {}};

    struct Wanted {
        sqlite3_stmt** stmt;
        const char* sql;
    };
    for (const Wanted& w : {Wanted{&begin_, kBegin}, Wanted{&commit_, kCommit}, Wanted{&rollback_, kRollback},
                            Wanted{&upsert_, kUpsert}}) {
        const int rc = sqlite3_prepare_v3(db_, w.sql, -1, SQLITE_PREPARE_PERSISTENT, w.stmt, nullptr);
        if (rc == SQLITE_OK) continue;
        // ON CONFLICT(key) compiles only when `key` is unique, so a table that could be read may
        // still be rejected here.
        if (primary(rc) == SQLITE_ERROR)
            return {nullptr, OpenStatus::Damaged,
                    std::string("has a prefs table of another shape: ") + sqlite3_errmsg(db_)};
        return failure(rc, "cannot be prepared");
    }
    return {nullptr, OpenStatus::Ok, {}};
}

std::string PrefsDatabase::snapshot(const std::string& from, const std::string& to,
                                    std::chrono::milliseconds busyWait) {
    std::error_code ec;
    if (!fs::exists(from, ec)) return {};
    if (!fs::is_regular_file(from, ec)) return notAFile(fs::status(from, ec));
    struct Close {
        void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
    };
    std::unique_ptr<sqlite3, Close> source, target;
    for (const Mode mode : {Mode::ReadOnly, Mode::Immutable}) {
        sqlite3* db = nullptr;
        const int rc = connect(from, mode, &db);
        // Owned before `rc` is looked at, so a handle from a failed open is closed too.
        source.reset(db);
        sqlite3_busy_timeout(db, busyMs(busyWait));
        // The count makes SQLite really read the file; a successful open alone would not show that
        // it can be read.
        if (rc == SQLITE_OK && sqlite3_exec(db, kCountTables, nullptr, nullptr, nullptr) == SQLITE_OK) break;
        source.reset();
    }
    if (!source) return "cannot be read";
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(to.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    target.reset(db);
    if (rc != SQLITE_OK) return std::string("the copy cannot be made: ") + sqlite3_errstr(rc);
    sqlite3_backup* backup = sqlite3_backup_init(target.get(), "main", source.get(), "main");
    if (!backup) return std::string("the copy cannot be made: ") + sqlite3_errmsg(target.get());
    // One step copies every page under a single read lock, so the copy is one committed state.
    const int step = sqlite3_backup_step(backup, -1);
    // Has to run whether or not the step succeeded, and before either connection closes.
    sqlite3_backup_finish(backup);
    if (step != SQLITE_DONE) return std::string("cannot be copied: ") + sqlite3_errstr(step);
    return {};
}

PrefsDatabase::~PrefsDatabase() {
    // Finalizing null does nothing, so an object whose setUp() stopped early is destroyed the same
    // way.
    for (sqlite3_stmt* s : {begin_, commit_, rollback_, upsert_}) sqlite3_finalize(s);
    sqlite3_close_v2(db_);
}

void PrefsDatabase::setBusyWait(std::chrono::milliseconds wait) { sqlite3_busy_timeout(db_, busyMs(wait)); }

std::optional<PrefsDatabase::WriteError> PrefsDatabase::fail(int rc, sqlite3_stmt* failed) {
    // The message is copied first, since the reset and the rollback below can replace it.
    WriteError error{primary(rc), sqlite3_errmsg(db_), busy(rc)};
    sqlite3_reset(failed);
    sqlite3_clear_bindings(failed);
    // Autocommit is off only inside a transaction. A failed BEGIN never started one, and SQLite
    // ends some transactions itself, on a full disk for instance; in both cases there is nothing
    // to roll back.
    if (!sqlite3_get_autocommit(db_)) {
        sqlite3_step(rollback_);
        sqlite3_reset(rollback_);
    }
    return error;
}

std::optional<PrefsDatabase::WriteError> PrefsDatabase::write(const std::vector<const std::string*>& keys,
                                                              const PrefValues& values) {
    if (keys.empty()) return std::nullopt;
    if (readOnly_) return WriteError{SQLITE_READONLY, "the store is read-only", false};
    if (const int rc = sqlite3_step(begin_); rc != SQLITE_DONE) return fail(rc, begin_);
    sqlite3_reset(begin_);
    for (const std::string* k : keys) {
        const std::string& key = *k;
        const auto it = values.find(key);
        if (it == values.end()) continue;
        // SQLITE_STATIC makes no copy, so the key must stay in place until the step is done.
        // Passing the length keeps a NUL inside the key.
        sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_int(upsert_, 2, it->second);
        if (const int rc = sqlite3_step(upsert_); rc != SQLITE_DONE) return fail(rc, upsert_);
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
    }
    // A commit that fails as busy leaves the transaction open; fail() rolls it back so that the
    // next write() can begin.
    if (const int rc = sqlite3_step(commit_); rc != SQLITE_DONE) return fail(rc, commit_);
    sqlite3_reset(commit_);
    return std::nullopt;
}

}  // namespace nv
