#pragma once
// Where the game keeps its files (preferences, log, analytics).
#include <string>

namespace nv {

/// The game's writable data folder, ending in a separator and created if missing; "" (the current folder, logged) when
/// none can be made.
std::string dataFolder();

}  // namespace nv
