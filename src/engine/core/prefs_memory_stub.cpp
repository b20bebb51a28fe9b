// Temporary: the SQLite store replaces this file.
#include "engine/core/prefs.hpp"

namespace nv {
// Keeps values in memory alone: openFile() ignores its path and flush() merely forgets which keys
// changed. The empty class completes the type, which the unique_ptr member needs before the
// constructor and destructor can be compiled.
class PrefsDatabase {};
Prefs::Prefs() = default;
Prefs::~Prefs() = default;
std::unique_ptr<Prefs> Prefs::inMemory() { return std::unique_ptr<Prefs>(new Prefs()); }
std::unique_ptr<Prefs> Prefs::openFile(const std::string&) { return inMemory(); }
int Prefs::getInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}
void Prefs::setInt(const std::string& key, int value) {
    values_[key] = value;
    dirty_.insert(key);
}
bool Prefs::hasKey(const std::string& key) const { return values_.count(key) != 0; }
void Prefs::flush() { dirty_.clear(); }
}  // namespace nv
