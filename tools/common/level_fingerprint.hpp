#pragma once
// The short name both level tools key a level's cells by, in their tables and in the stored
// measurements: a change here makes every stored measurement stale.
#include <string>
#include <string_view>

namespace nv::tools {

/// FNV-1a of `text` as 16 hex digits: short and stable across machines and builds.
std::string fingerprintOf(std::string_view text);

}  // namespace nv::tools
