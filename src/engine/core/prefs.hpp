#pragma once
// The preference store: 32-bit integers under string keys. Reads and writes go
// to memory at once; changed keys reach the database file in one transaction
// per frame (flush), and at once on pause and quit.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace nv {

class PrefsDatabase;

class Prefs {
public:
    /// A store with no file behind it (tests).
    static std::unique_ptr<Prefs> inMemory();
    /// A store backed by the SQLite file at `path`; a file that cannot be opened or
    /// fails its check is moved aside (logged) and a fresh one is started.
    static std::unique_ptr<Prefs> openFile(const std::string& path);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    /// The value under `key`, 0 when absent.
    int getInt(const std::string& key) const { return getInt(key, 0); }
    /// The value under `key`, `fallback` when absent.
    int getInt(const std::string& key, int fallback) const;
    /// The value under `key` when it lies in [`lo`, `hi`]; a value outside is read as absent
    /// (`fallback`), with one warning per key for the life of the store.
    int getIntInRange(const std::string& key, int lo, int hi, int fallback = 0) const;
    /// Adds `amount` to the value under `key` read as by getIntInRange (absent reads `lo`), keeps
    /// the sum within [`lo`, `hi`], stores it and returns it.
    int addInt(const std::string& key, int amount, int lo, int hi);
    /// Stores `value` under `key` at once; the file gets it at the next flush.
    void setInt(const std::string& key, int value);
    /// True when `key` holds a value (0 included).
    bool hasKey(const std::string& key) const;
    /// Writes the changed keys to the file in one transaction; when that fails they stay
    /// changed (logged once per kind of failure) and the next flush tries again.
    void flush();
    /// Keys changed since the last flush.
    size_t pendingWrites() const { return dirty_.size(); }

private:
    Prefs();
    std::unordered_map<std::string, int> values_;
    std::unordered_set<std::string> dirty_;
    std::unique_ptr<PrefsDatabase> db_;
    std::vector<int> loggedFailures_;  // kinds of write failure already logged since the last good flush
    mutable std::unordered_set<std::string> warnedRanges_;  // keys whose unusable value was already logged
};

}  // namespace nv
