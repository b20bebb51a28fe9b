#include "engine/core/prefs.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefs_database.hpp"

namespace nv {

namespace {

namespace fs = std::filesystem;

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
    for (int n = 2; fs::exists(dest, ec) || fs::exists(dest + "-wal", ec); ++n) dest = base + "-" + std::to_string(n);
    fs::rename(path, dest, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    for (const char* companion : {"-wal", "-shm"}) {
        const std::string from = path + companion;
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, dest + companion, ec);
        if (ec && !fs::remove(from, ec)) {
            error = from + ": " + ec.message();
            return std::nullopt;
        }
    }
    return dest;
}

}  // namespace

Prefs::Prefs() = default;

Prefs::~Prefs() { flush(); }

std::unique_ptr<Prefs> Prefs::inMemory() { return std::unique_ptr<Prefs>(new Prefs()); }

std::unique_ptr<Prefs> Prefs::openFile(const std::string& path) {
    std::unique_ptr<Prefs> prefs(new Prefs());
    auto opened = PrefsDatabase::open(path, prefs->values_);
    if (opened.status == PrefsDatabase::OpenStatus::Damaged) {
        prefs->values_.clear();
        std::string error;
        const auto dest = moveAside(path, error);
        if (!dest) {
            logError(
                "preference store {} is damaged ({}) and could not be moved aside ({}); preferences are kept "
                "in memory only and will not be saved this session",
                path, opened.reason, error);
            return prefs;
        }
        logError("preference store {} is damaged ({}); moved it to {} and started a fresh store", path, opened.reason,
                 *dest);
        opened = PrefsDatabase::open(path, prefs->values_);
    }
    if (opened.status != PrefsDatabase::OpenStatus::Ok) {
        prefs->values_.clear();
        logError(
            "preference store {} could not be opened ({}); preferences are kept in memory only and will not "
            "be saved this session",
            path, opened.reason);
        return prefs;
    }
    prefs->db_ = std::move(opened.db);
    logInfo("preference store {}: {} keys loaded", path, prefs->values_.size());
    return prefs;
}

int Prefs::getInt(const std::string& key, int fallback) const {
    const auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

int Prefs::getIntInRange(const std::string& key, int lo, int hi, int fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (it->second >= lo && it->second <= hi) return it->second;
    if (warnedRanges_.insert(key).second)
        logWarning("preference \"{}\" holds {}, outside {} to {}: read as absent", key, it->second, lo, hi);
    return fallback;
}

int Prefs::addInt(const std::string& key, int amount, int lo, int hi) {
    // In 64 bits, so neither the sum nor a corrupt stored value can overflow.
    const long long sum = static_cast<long long>(getIntInRange(key, lo, hi, lo)) + amount;
    const int value = static_cast<int>(std::clamp<long long>(sum, lo, hi));
    setInt(key, value);
    return value;
}

void Prefs::setInt(const std::string& key, int value) {
    const auto [it, added] = values_.try_emplace(key, value);
    if (!added) {
        if (it->second == value) return;
        it->second = value;
    }
    dirty_.insert(key);
}

bool Prefs::hasKey(const std::string& key) const { return values_.count(key) != 0; }

void Prefs::flush() {
    if (dirty_.empty()) return;
    if (!db_) {
        dirty_.clear();
        return;
    }
    if (const auto error = db_->write(dirty_, values_)) {
        if (std::find(loggedFailures_.begin(), loggedFailures_.end(), error->kind) == loggedFailures_.end()) {
            loggedFailures_.push_back(error->kind);
            logError(
                "preference store {}: could not save {} changed keys ({}); they are kept in memory and "
                "saving is retried every frame",
                db_->path(), dirty_.size(), error->message);
        }
        return;
    }
    if (!loggedFailures_.empty()) {
        logInfo("preference store {}: saving works again, {} changed keys saved", db_->path(), dirty_.size());
        loggedFailures_.clear();
    }
    dirty_.clear();
}

}  // namespace nv
