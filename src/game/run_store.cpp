/*
 * Keeps a run as a row of integers, one preference per word, keyed by the list and the word's
 * index. Word 0 doubles as the marker: zero there means no run, so read gives nothing and clear
 * zeroes that word alone, leaving the others stored.
 */
#include "game/run_store.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/core/prefs.hpp"
#include "game/run_record.hpp"
#include "services/pref_keys.hpp"

namespace nv {

const char* RunStore::listFor(bool endless) { return endless ? key::endlessRun : key::levelRun; }

std::vector<int32_t> RunStore::read(const Prefs& prefs, const char* list) {
    std::vector<int32_t> words;
    if (!holdsRun(prefs, list)) return words;
    const std::string countKey = key::runWord(list, RunRecord::kCountWord);
    // The stored count includes the words before it, so it is raised to cover at least itself; the
    // upper bound keeps a damaged count from driving a huge reserve or loop.
    const int count = std::clamp(prefs.getInt(countKey), RunRecord::kCountWord + 1, RunRecord::kMaxWords);
    words.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::string k = key::runWord(list, i);
        if (!prefs.hasKey(k)) break;
        words.push_back(prefs.getInt(k));
    }
    return words;
}

void RunStore::write(Prefs& prefs, const char* list, const std::vector<int32_t>& words) {
    // The word's key is made on the stack: a run is kept in play, where the heap is not asked.
    std::array<char, Prefs::kRoomyKeyLength> name{};
    for (size_t i = 0; i < words.size(); ++i) prefs.setInt(key::runWordInto(name, list, i), words[i]);
}

void RunStore::clear(Prefs& prefs, const char* list) {
    if (holdsRun(prefs, list)) prefs.setInt(key::runWord(list, 0), 0);
}

bool RunStore::holdsRun(const Prefs& prefs, const char* list) { return prefs.getInt(key::runWord(list, 0)) != 0; }

}  // namespace nv
