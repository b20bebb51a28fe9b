/*
 * Keeps named integers in a map and saves them through a database file when one can be used. Reads
 * and writes touch only the map; setInt also lists the changed key in dirty_, and flush, meant for
 * every frame, hands that list to the database. backing_ decides what flush and close do: write,
 * keep trying a locked file, or drop the list. dirty_ holds pointers to the map's own keys, so an
 * entry must not leave values_ while it is listed. close makes the last attempt within a time
 * limit, and flush does nothing after it.
 */
#include "engine/core/prefs.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>
#include <type_traits>
#include <unordered_set>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefs_database.hpp"

namespace nv {

namespace {

namespace fs = std::filesystem;

// Fixed-width fields make the names sort by time, and the stamp has no colon, which Windows
// refuses in file names.
std::string utcStamp() {
    const DateTime t = Clock{}.utcNow();
    char text[80];  // six ints of at most 11 characters each, 'T' and 'Z'
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return text;
}

// Renames a damaged store out of the way, keeping it for a maintainer to look at.
// Its -wal and -shm go with it: left behind, SQLite would replay the old WAL into the fresh file.
std::optional<std::string> moveAside(const std::string& path, std::string& error) {
    const std::string base = path + ".corrupt-" + utcStamp();
    std::string dest = base;
    std::error_code ec;
    // Two repairs within one second get the same stamp, so the second becomes "-2", then "-3". A
    // leftover -wal counts as taken too, or this store's companion could land on another's.
    for (int n = 2; fs::exists(dest, ec) || fs::exists(dest + "-wal", ec); ++n) dest = base + "-" + std::to_string(n);
    // The main file goes first: if it can't move, nothing has been touched yet.
    fs::rename(path, dest, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    for (const char* companion : {"-wal", "-shm"}) {
        const std::string from = path + companion;
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, dest + companion, ec);
        // Deleting the companion is the fallback, since all that matters is that it's gone from
        // the old path. If that fails too, the main file has already moved, and the caller must
        // not open a new store beside the old WAL.
        if (ec && !fs::remove(from, ec)) {
            error = from + ": " + ec.message();
            return std::nullopt;
        }
    }
    return dest;
}

// Opens the store, moving a damaged file aside and starting a fresh one in its place.
PrefsDatabase::OpenResult openOrRepair(const std::string& path, PrefValues& values, std::chrono::milliseconds wait) {
    auto opened = PrefsDatabase::open(path, values, wait);
    // Only damage leads to a repair; a busy or unavailable file is returned as it is and stays in
    // place.
    if (opened.status != PrefsDatabase::OpenStatus::Damaged) return opened;
    values.clear();
    std::string error;
    const auto dest = moveAside(path, error);
    if (!dest) {
        logError(
            "preference store {} is damaged ({}) and could not be moved aside ({}); preferences are kept "
            "in memory only and will not be saved this session",
            path, opened.reason, error);
        return {nullptr, PrefsDatabase::OpenStatus::Damaged, opened.reason};
    }
    logError("preference store {} is damaged ({}); moved it to {} and started a fresh store", path, opened.reason,
             *dest);
    opened = PrefsDatabase::open(path, values, wait);
    if (opened.status == PrefsDatabase::OpenStatus::Ok) return opened;
    values.clear();
    logError(
        "preference store {} could not be opened ({}); preferences are kept in memory only and will not "
        "be saved this session",
        path, opened.reason);
    // Whatever the second open failed on, even a lock, is returned as Damaged, which callers take
    // as "already logged, memory only, don't retry".
    return {nullptr, PrefsDatabase::OpenStatus::Damaged, opened.reason};
}

// A few key names for a log line: short, and no more than ten of them.
template <class Keys>
std::string someKeys(const Keys& keys) {
    constexpr size_t kNamed = 10, kLength = 40;
    std::vector<std::string> names;
    for (const auto& k : keys) {
        // dirty_ holds pointers to keys while openLate passes a set of strings; both end up as
        // copies here.
        if constexpr (std::is_pointer_v<std::decay_t<decltype(k)>>)
            names.push_back(*k);
        else
            names.push_back(k);
    }
    // Sorted before the cut, so the same keys give the same line whatever order a hash set yields.
    // Thirteen keys print as ten names and " and 3 more".
    std::sort(names.begin(), names.end());
    std::string list;
    for (size_t i = 0; i < names.size() && i < kNamed; ++i) {
        if (i > 0) list += ", ";
        list += names[i].size() > kLength ? names[i].substr(0, kLength) + "..." : names[i];
    }
    if (names.size() > kNamed) list += " and " + std::to_string(names.size() - kNamed) + " more";
    return list;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

Prefs::Prefs() = default;

// close returns at once when it has already run, so an owner may call it earlier to choose when
// the wait at quit happens.
Prefs::~Prefs() { close(); }

std::unique_ptr<Prefs> Prefs::inMemory() { return std::unique_ptr<Prefs>(new Prefs()); }

// Returns a usable object whatever the file's state: a failed open only means starting with no
// stored values.
std::unique_ptr<Prefs> Prefs::openFile(const std::string& path, PrefsWaits waits) {
    std::unique_ptr<Prefs> prefs(new Prefs());
    prefs->path_ = path;
    prefs->waits_ = waits;
    auto opened = openOrRepair(path, prefs->values_, waits.open);
    switch (opened.status) {
        case PrefsDatabase::OpenStatus::Ok:
            prefs->attach(std::move(opened.db));
            logInfo("preference store {}: {} keys loaded", path, prefs->values_.size());
            break;
        case PrefsDatabase::OpenStatus::Busy:
            prefs->values_.clear();
            prefs->backing_ = Backing::WaitingForFile;
            prefs->waitingSince_ = std::chrono::steady_clock::now();
            // flush makes no attempt before this time, so a locked file isn't reopened every
            // frame.
            prefs->nextAttempt_ = prefs->waitingSince_ + waits.retry;
            logWarning(
                "preference store {} is locked by another program ({}); the game starts on defaults and keeps "
                "trying to open it, and then its saved values win over what was set meanwhile",
                path, opened.reason);
            break;
        case PrefsDatabase::OpenStatus::Damaged:
            break;  // logged by openOrRepair
        case PrefsDatabase::OpenStatus::Unavailable:
            prefs->values_.clear();
            logError(
                "preference store {} could not be opened ({}); it is left untouched, and preferences are kept "
                "in memory only and will not be saved this session",
                path, opened.reason);
            break;
    }
    // markDirty lists a key once at most, so one place per key is enough.
    prefs->dirty_.reserve(prefs->values_.size());
    return prefs;
}

void Prefs::attach(std::unique_ptr<PrefsDatabase> db) {
    db_ = std::move(db);
    if (db_->readOnly()) {
        backing_ = Backing::ReadOnlyFile;
        logWarning("preference store {} is read-only ({}); progress is read but will not be kept this session",
                   db_->path(), db_->readOnlyReason());
        return;
    }
    backing_ = Backing::File;
    // A frame never stalls on a lock: a busy write is simply tried again next frame.
    db_->setBusyWait(std::chrono::milliseconds(0));
}

// True means the store is attached. On false the caller must look at backing_: still
// WaitingForFile means try later, Memory means given up for good. The file is read into a separate
// map, so a failed attempt leaves the session's values alone.
bool Prefs::openLate(std::chrono::milliseconds wait) {
    PrefValues stored;
    auto opened = openOrRepair(path_, stored, wait);
    if (opened.status == PrefsDatabase::OpenStatus::Busy) {
        nextAttempt_ = std::chrono::steady_clock::now() + waits_.retry;
        return false;
    }
    if (opened.status != PrefsDatabase::OpenStatus::Ok) {
        backing_ = Backing::Memory;
        dirty_.clear();
        if (opened.status == PrefsDatabase::OpenStatus::Unavailable)
            logError(
                "preference store {} could not be opened ({}); preferences are kept in memory only and will not "
                "be saved this session",
                path_, opened.reason);
        return false;
    }
    // This session began on defaults, not on the player's progress: writing its values over the
    // saved ones would roll progress back. Only keys the file does not hold are kept.
    std::unordered_set<std::string> replaced;
    // Copied as strings because the pointers in dirty_ die with the old map below.
    std::unordered_set<std::string> stillDirty;
    for (const std::string* key : dirty_) stillDirty.insert(*key);
    for (const auto& [key, value] : values_) {
        // try_emplace never overwrites, so the file wins. With 5 set meanwhile and 120 in the
        // file, 120 stays, the key is named in the log and is no longer dirty. A key the file
        // lacks is added and stays dirty.
        const auto [it, added] = stored.try_emplace(key, value);
        if (added) continue;
        if (it->second != value) replaced.insert(key);
        stillDirty.erase(key);
    }
    const size_t kept = stillDirty.size();
    values_ = std::move(stored);
    // The changed keys point into the map just replaced: point them at the new one's keys.
    dirty_.clear();
    values_.reserve(values_.size() + roomForKeys_.size());
    dirty_.reserve(values_.size() + roomForKeys_.size());
    // find can't miss: each of these keys was added to the stored map by the merge above.
    for (const std::string& key : stillDirty) dirty_.push_back(&values_.find(key)->first);
    attach(std::move(opened.db));
    logInfo("preference store {} opened after {:.1f} s: {} keys loaded, {} keys set meanwhile to be saved{}{}", path_,
            secondsSince(waitingSince_), values_.size(), kept,
            replaced.empty() ? "" : "; the saved values replace what was set meanwhile for: ", someKeys(replaced));
    return true;
}

int Prefs::getInt(std::string_view key, int fallback) const {
    const auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

int Prefs::getIntInRange(std::string_view key, int lo, int hi, int fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (it->second >= lo && it->second <= hi) return it->second;
    // One warning per key, however often it is read and even if a later read asks for another
    // range.
    if (!warnedRanges_.contains(key) && warnedRanges_.emplace(key).second)
        logWarning("preference \"{}\" holds {}, outside {} to {}: read as absent", key, it->second, lo, hi);
    return fallback;
}

// An absent or out-of-range value counts as lo. With range 0 to 100, 95 plus 10 gives 105 and is
// stored as 100, while a stored 250 plus 10 gives 10. lo must not exceed hi.
int Prefs::addInt(std::string_view key, int amount, int lo, int hi) {
    // In 64 bits, so neither the sum nor a corrupt stored value can overflow.
    const long long sum = static_cast<long long>(getIntInRange(key, lo, hi, lo)) + amount;
    const int value = static_cast<int>(std::clamp<long long>(sum, lo, hi));
    setInt(key, value);
    return value;
}

void Prefs::setInt(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        if (!roomForKeys_.empty()) {
            // A node prepared by keepRoomForKeys: its key may be renamed while it is outside a
            // map, and the text fits without allocating up to kRoomyKeyLength characters.
            PrefValues::node_type entry = std::move(roomForKeys_.back());
            roomForKeys_.pop_back();
            entry.key().assign(key);
            entry.mapped() = value;
            it = values_.insert(std::move(entry)).position;
        } else {
            it = values_.emplace(std::string(key), value).first;
        }
        // Room for every key, so that marking any of them changed later asks nothing of the heap.
        dirty_.reserve(values_.size() + roomForKeys_.size());
    } else {
        // Setting the same value again marks nothing, so repeating it each frame causes no write.
        if (it->second == value) return;
        it->second = value;
    }
    // Must be the map's key and not the argument, because markDirty stores its address. Rehashing
    // moves no nodes, so the address holds as the map grows.
    markDirty(it->first);
}

void Prefs::markDirty(const std::string& key) {
    // A handful of keys change in a frame and the store holds a few dozen: a scan is cheap.
    if (std::find(dirty_.begin(), dirty_.end(), &key) == dirty_.end()) dirty_.push_back(&key);
}

bool Prefs::hasKey(std::string_view key) const { return values_.contains(key); }

// `count` is the total of spare nodes to hold, not a number to add. Each node is extracted before
// the next is made, since a second empty key would be refused by the map.
void Prefs::keepRoomForKeys(size_t count) {
    PrefValues maker;
    while (roomForKeys_.size() < count) {
        std::string key;
        key.reserve(kRoomyKeyLength);
        maker.emplace(std::move(key), 0);
        roomForKeys_.push_back(maker.extract(maker.begin()));
    }
    values_.reserve(values_.size() + roomForKeys_.size());
    dirty_.reserve(values_.size() + roomForKeys_.size());
}

// Needs an open db_. On failure dirty_ is kept for the next try, and each kind of error is logged
// once until a write succeeds.
bool Prefs::writeDirty() {
    if (const auto error = db_->write(dirty_, values_)) {
        if (std::find(loggedFailures_.begin(), loggedFailures_.end(), error->kind) == loggedFailures_.end()) {
            loggedFailures_.push_back(error->kind);
            logError(
                "preference store {}: could not save {} changed keys ({}); they are kept in memory and "
                "saving is retried every frame",
                db_->path(), dirty_.size(), error->message);
        }
        return false;
    }
    if (!loggedFailures_.empty()) {
        logInfo("preference store {}: saving works again, {} changed keys saved", db_->path(), dirty_.size());
        loggedFailures_.clear();
    }
    dirty_.clear();
    return true;
}

void Prefs::flush() {
    if (closed_) return;
    if (backing_ == Backing::WaitingForFile) {
        // When the late open succeeds, control falls through and the keys set meanwhile are
        // written in this same call.
        if (std::chrono::steady_clock::now() < nextAttempt_ || !openLate(std::chrono::milliseconds(0))) return;
    }
    if (dirty_.empty()) return;
    // Nothing can be saved here, so the list is dropped; the values themselves stay readable.
    if (backing_ != Backing::File) {
        dirty_.clear();
        return;
    }
    writeDirty();
}

// Uses path_, since db_ isn't set while the file is still awaited.
void Prefs::reportUnsaved(const std::string& why) {
    logError("preference store {}: {} changed keys were not saved ({}): {}", path_, dirty_.size(), why,
             someKeys(dirty_));
}

void Prefs::close() {
    if (closed_) return;
    if (backing_ == Backing::WaitingForFile && !openLate(waits_.quit)) {
        // openLate has already logged the other failures and moved to Memory; only a file that is
        // still locked is reported here.
        if (backing_ == Backing::WaitingForFile && !dirty_.empty()) reportUnsaved("the file was still locked at quit");
        dirty_.clear();
        closed_ = true;
        return;
    }
    if (backing_ == Backing::File && !dirty_.empty()) {
        const auto deadline = std::chrono::steady_clock::now() + waits_.quit;
        db_->setBusyWait(waits_.quit);
        while (!writeDirty()) {
            const auto left = deadline - std::chrono::steady_clock::now();
            if (left <= std::chrono::steady_clock::duration::zero()) {
                reportUnsaved("saving still failed at quit");
                break;
            }
            const auto pause = std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(50));
            std::this_thread::sleep_for(pause);
            // The lock wait shrinks with the time left, so retries keep to the deadline. With 80
            // ms left it sleeps 50 and lets the next write wait 30; with 30 left it sleeps them
            // all and tries once more without waiting.
            db_->setBusyWait(std::chrono::duration_cast<std::chrono::milliseconds>(left - pause));
        }
    }
    dirty_.clear();
    closed_ = true;
}

}  // namespace nv
