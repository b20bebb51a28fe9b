#pragma once
// The preference store: 32-bit integers under string keys. Reads and writes go
// to memory at once; changed keys reach the database file in one transaction
// per frame (flush), and at once on pause and quit.
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/pref_values.hpp"

namespace nv {

class PrefsDatabase;

/// How long the preference store waits on another program's lock on its file.
struct PrefsWaits {
    std::chrono::milliseconds open{2000};   ///< at start-up, before the game starts without the file
    std::chrono::milliseconds retry{1000};  ///< between attempts to open a locked file during play
    std::chrono::milliseconds quit{2000};   ///< for the last save at quit
};

class Prefs {
public:
    /// What holds the values between sessions.
    enum class Backing {
        Memory,          ///< nothing: a test store, or a file that could not be opened (logged)
        File,            ///< the database file, read and written
        ReadOnlyFile,    ///< the database file, read but never written (logged)
        WaitingForFile,  ///< nothing yet: the file is locked and is tried again every PrefsWaits::retry
    };

    /// A store with no file behind it (tests).
    static std::unique_ptr<Prefs> inMemory();
    /// A store backed by the SQLite file at `path`. A file SQLite reports damaged is moved aside (logged)
    /// and a fresh one started; one that cannot be reached is left untouched and the store lives in
    /// memory; one that may only be read is read; a locked one is waited for (see PrefsWaits).
    static std::unique_ptr<Prefs> openFile(const std::string& path, PrefsWaits waits = {});
    /// Closes the store (see close()).
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    /// The value under `key`, 0 when absent.
    int getInt(std::string_view key) const { return getInt(key, 0); }
    /// The value under `key`, `fallback` when absent.
    int getInt(std::string_view key, int fallback) const;
    /// The value under `key` when it lies in [`lo`, `hi`]; a value outside is read as absent
    /// (`fallback`), with one warning per key for the life of the store.
    int getIntInRange(std::string_view key, int lo, int hi, int fallback = 0) const;
    /// Adds `amount` to the value under `key` read as by getIntInRange (absent reads `lo`), keeps
    /// the sum within [`lo`, `hi`], stores it and returns it.
    int addInt(std::string_view key, int amount, int lo, int hi);
    /// Stores `value` under `key` at once; the file gets it at the next flush. Only a key new to the
    /// store asks the heap for room.
    void setInt(std::string_view key, int value);
    /// True when `key` holds a value (0 included).
    bool hasKey(std::string_view key) const;
    /// Makes room ahead (before play) for `count` keys not yet in the store, so that the first write of
    /// a key in play asks nothing of the heap (keys up to kRoomyKeyLength characters).
    void keepRoomForKeys(size_t count);
    static constexpr size_t kRoomyKeyLength = 48;
    /// Writes the changed keys to the file in one transaction; when that fails they stay
    /// changed (logged once per kind of failure) and the next flush tries again. A locked
    /// file is tried again here once its retry time has come.
    void flush();
    /// The last save: waits up to PrefsWaits::quit on a lock or a failing write, then says in one line
    /// which changed keys were not saved. Later changes stay in memory.
    void close();
    /// Keys changed since the last flush.
    size_t pendingWrites() const { return dirty_.size(); }
    /// What holds the values now.
    Backing backing() const { return backing_; }

private:
    Prefs();
    void attach(std::unique_ptr<PrefsDatabase> db);
    bool openLate(std::chrono::milliseconds wait);
    bool writeDirty();
    void reportUnsaved(const std::string& why);
    void markDirty(const std::string& key);

    PrefValues values_;
    // The changed keys, pointing at values_'s own keys (its nodes never move), with room for every key:
    // marking one dirty never asks the heap.
    std::vector<const std::string*> dirty_;
    std::vector<PrefValues::node_type> roomForKeys_;  // entries made ahead for keys new to the store
    std::unique_ptr<PrefsDatabase> db_;
    std::string path_;
    PrefsWaits waits_;
    Backing backing_ = Backing::Memory;
    bool closed_ = false;
    std::chrono::steady_clock::time_point waitingSince_{};
    std::chrono::steady_clock::time_point nextAttempt_{};
    std::vector<int> loggedFailures_;  // kinds of write failure already logged since the last good flush
    mutable std::unordered_set<std::string, PrefKeyHash, std::equal_to<>>
        warnedRanges_;  // keys whose unusable value was already logged
};

}  // namespace nv
