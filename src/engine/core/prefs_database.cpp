#include "engine/core/prefs_database.hpp"

#include <climits>
#include <filesystem>

#include <sqlite3.h>

#include "engine/core/log.hpp"

namespace nv {

namespace {

// Every statement is fixed text; keys and values only ever travel as bound parameters.
constexpr const char* kQuickCheck = "PRAGMA quick_check";
constexpr const char* kJournalWal = "PRAGMA journal_mode=WAL";
// With WAL, NORMAL syncs only at checkpoints: a committed frame survives the
// process being killed, and a power cut can at worst roll back to an earlier
// commit, never corrupt the file. FULL would put an fsync on the frame that saves.
constexpr const char* kSynchronous = "PRAGMA synchronous=NORMAL";
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
constexpr const char* kSelectAll = "SELECT key, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
// IMMEDIATE takes the write lock up front, so a locked file fails before any row is sent.
constexpr const char* kBegin = "BEGIN IMMEDIATE";
constexpr const char* kCommit = "COMMIT";
constexpr const char* kRollback = "ROLLBACK";

int primary(int rc) { return rc & 0xff; }

struct Finalize {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

Statement prepare(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    return Statement(stmt);
}

}  // namespace

PrefsDatabase::OpenResult PrefsDatabase::open(const std::string& path, std::unordered_map<std::string, int>& values) {
    std::unique_ptr<PrefsDatabase> db(new PrefsDatabase(path));
    OpenResult result = db->setUp(values);
    if (result.status == OpenStatus::Ok) {
        result.db = std::move(db);
    } else if (db->db_) {
        // Closing would checkpoint a WAL into the bad file and delete it: keep both as they were found.
        sqlite3_db_config(db->db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    return result;
}

PrefsDatabase::OpenResult PrefsDatabase::setUp(std::unordered_map<std::string, int>& values) {
    const auto failure = [this](int rc, const char* what) {
        const int kind = primary(rc);
        const std::string detail = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        OpenResult r;
        r.reason = std::string(what) + ": " + detail;
        if (kind == SQLITE_NOTADB || kind == SQLITE_CORRUPT) {
            r.status = OpenStatus::Damaged;
        } else if (kind == SQLITE_CANTOPEN || kind == SQLITE_PERM || kind == SQLITE_AUTH) {
            // An existing file we may not open is as good as damaged; a missing one means the folder is the problem.
            std::error_code ec;
            r.status = std::filesystem::exists(path_, ec) ? OpenStatus::Damaged : OpenStatus::Unavailable;
        } else {
            r.status = OpenStatus::Unavailable;
        }
        return r;
    };

    if (const int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        rc != SQLITE_OK)
        return failure(rc, "cannot be opened");

    {
        int rc;
        const Statement check = prepare(db_, kQuickCheck, rc);
        if (rc != SQLITE_OK) return failure(rc, "cannot be read");
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return failure(rc, "cannot be read");
        const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        const std::string verdict = first ? first : "";
        if (verdict != "ok") return {nullptr, OpenStatus::Damaged, "failed its integrity check: " + verdict};
    }
    {
        int rc;
        const Statement wal = prepare(db_, kJournalWal, rc);
        if (rc == SQLITE_OK) rc = sqlite3_step(wal.get());
        if (rc != SQLITE_ROW) return failure(rc, "cannot switch to WAL");
        const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(wal.get(), 0));
        if (!mode || std::string(mode) != "wal")
            logWarning("preference store {}: journal stays '{}' instead of WAL (read-only file?)", path_,
                       mode ? mode : "?");
    }
    if (const int rc = sqlite3_exec(db_, kSynchronous, nullptr, nullptr, nullptr); rc != SQLITE_OK)
        return failure(rc, "cannot be configured");
    // A read-only file cannot take the table; it may already have it, which the read below finds out.
    if (const int rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
        rc != SQLITE_OK && primary(rc) != SQLITE_READONLY)
        return failure(rc, "cannot create its table");

    {
        int rc;
        const Statement select = prepare(db_, kSelectAll, rc);
        if (rc != SQLITE_OK) {
            if (primary(rc) == SQLITE_ERROR)
                return {nullptr, OpenStatus::Damaged, std::string("has no usable prefs table: ") + sqlite3_errmsg(db_)};
            return failure(rc, "cannot be read");
        }
        while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
            if (sqlite3_column_type(select.get(), 0) == SQLITE_NULL) continue;
            // Read as bytes: a key may hold any character, NUL included.
            const auto* key = static_cast<const char*>(sqlite3_column_blob(select.get(), 0));
            const int keyBytes = sqlite3_column_bytes(select.get(), 0);
            std::string name(key ? key : "", static_cast<size_t>(keyBytes));
            const int type = sqlite3_column_type(select.get(), 1);
            const sqlite3_int64 value = sqlite3_column_int64(select.get(), 1);
            if (type != SQLITE_INTEGER || value < INT_MIN || value > INT_MAX) {
                logWarning("preference store {}: key '{}' does not hold a 32-bit integer; it reads as absent", path_,
                           name);
                continue;
            }
            values[std::move(name)] = static_cast<int>(value);
        }
        if (rc != SQLITE_DONE) return failure(rc, "cannot be read");
    }

    struct Wanted {
        sqlite3_stmt** stmt;
        const char* sql;
    };
    for (const Wanted& w : {Wanted{&begin_, kBegin}, Wanted{&commit_, kCommit}, Wanted{&rollback_, kRollback},
                            Wanted{&upsert_, kUpsert}}) {
        const int rc = sqlite3_prepare_v3(db_, w.sql, -1, SQLITE_PREPARE_PERSISTENT, w.stmt, nullptr);
        if (rc == SQLITE_OK) continue;
        if (primary(rc) == SQLITE_ERROR)
            return {nullptr, OpenStatus::Damaged,
                    std::string("has a prefs table of another shape: ") + sqlite3_errmsg(db_)};
        return failure(rc, "cannot be prepared");
    }
    return {nullptr, OpenStatus::Ok, {}};
}

PrefsDatabase::~PrefsDatabase() {
    for (sqlite3_stmt* s : {begin_, commit_, rollback_, upsert_}) sqlite3_finalize(s);
    sqlite3_close_v2(db_);
}

std::optional<PrefsDatabase::WriteError> PrefsDatabase::fail(int rc, sqlite3_stmt* failed) {
    WriteError error{primary(rc), sqlite3_errmsg(db_)};
    sqlite3_reset(failed);
    sqlite3_clear_bindings(failed);
    if (!sqlite3_get_autocommit(db_)) {
        sqlite3_step(rollback_);
        sqlite3_reset(rollback_);
    }
    return error;
}

std::optional<PrefsDatabase::WriteError> PrefsDatabase::write(const std::vector<const std::string*>& keys,
                                                              const std::unordered_map<std::string, int>& values) {
    if (keys.empty()) return std::nullopt;
    if (const int rc = sqlite3_step(begin_); rc != SQLITE_DONE) return fail(rc, begin_);
    sqlite3_reset(begin_);
    for (const std::string* k : keys) {
        const std::string& key = *k;
        const auto it = values.find(key);
        if (it == values.end()) continue;
        sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_int(upsert_, 2, it->second);
        if (const int rc = sqlite3_step(upsert_); rc != SQLITE_DONE) return fail(rc, upsert_);
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
    }
    if (const int rc = sqlite3_step(commit_); rc != SQLITE_DONE) return fail(rc, commit_);
    sqlite3_reset(commit_);
    return std::nullopt;
}

}  // namespace nv
