#pragma once
// Reads a data folder's saved progress straight from its SQLite file, the way a
// restarted game would find it, without changing the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include <sqlite3.h>

namespace nv::test {

struct SavedValues {
    std::map<std::string, int> values;
    std::string integrity;  ///< what PRAGMA integrity_check says: "ok" for a sound file
};

/// The rows of `folder`/prefs.sqlite; an absent file reads as no values and "ok".
inline SavedValues readSaved(const std::filesystem::path& folder) {
    SavedValues saved;
    const std::string file = (folder / "prefs.sqlite").string();
    if (!std::filesystem::exists(file)) {
        saved.integrity = "ok";
        return saved;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        saved.integrity = std::string("cannot be opened: ") + sqlite3_errmsg(db);
        sqlite3_close(db);
        return saved;
    }
    // Left as the game left it: no checkpoint of its WAL on close, so the next start must recover it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK) {
        while (sqlite3_step(check) == SQLITE_ROW) {
            const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            saved.integrity += saved.integrity.empty() ? "" : "; ";
            saved.integrity += line ? line : "?";
        }
    } else {
        saved.integrity = sqlite3_errmsg(db);
    }
    sqlite3_finalize(check);
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &rows, nullptr) == SQLITE_OK)
        while (sqlite3_step(rows) == SQLITE_ROW)
            saved.values[reinterpret_cast<const char*>(sqlite3_column_text(rows, 0))] = sqlite3_column_int(rows, 1);
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return saved;
}

/// Writes `values` into `folder`/prefs.sqlite as a game would have saved them.
inline void writeSaved(const std::filesystem::path& folder, const std::map<std::string, int>& values) {
    std::filesystem::create_directories(folder);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value "
                           "INTEGER NOT NULL)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    for (const auto& [key, value] : values) {
        sqlite3_stmt* put = nullptr;
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES(?1, ?2)", -1, &put, nullptr);
        sqlite3_bind_text(put, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(put, 2, value);
        EXPECT_EQ(sqlite3_step(put), SQLITE_DONE);
        sqlite3_finalize(put);
    }
    sqlite3_close(db);
}

}  // namespace nv::test
