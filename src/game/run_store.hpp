#pragma once
// Where a kept run lives in the preference store: its words under numbered
// keys, one list for the level mode and one for the endless mode. Writing goes
// to memory and reaches the file with the frame's other writes, in one
// transaction, so a kill keeps either the whole new list or the whole old one.
#include <cstdint>
#include <vector>

namespace nv {

class Prefs;

class RunStore {
public:
    /// The list a mode keeps its run in: key::levelRun or key::endlessRun.
    static const char* listFor(bool endless);
    /// The words of the list, by the count its second word gives (at most RunRecord::kMaxWords); none when
    /// no run is kept. A word missing within the count ends the list there, for the reader to refuse.
    static std::vector<int32_t> read(const Prefs& prefs, const char* list);
    /// Stores `words` as the list. Words beyond them, left by a longer run, are outside the count and never read.
    static void write(Prefs& prefs, const char* list, const std::vector<int32_t>& words);
    /// No run is kept in the list any more.
    static void clear(Prefs& prefs, const char* list);
    /// True when the list holds a run (sound or not).
    static bool holdsRun(const Prefs& prefs, const char* list);
};

}  // namespace nv
