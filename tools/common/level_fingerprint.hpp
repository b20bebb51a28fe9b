#pragma once
// The short name both level tools key a level's cells by, in their tables and in the stored
// measurements: a change here makes every stored measurement stale.
#include <string>
#include <string_view>

namespace nv::tools {

/// A 64-bit FNV-1a hash of `text` as 16 hex digits, short and stable across machines and builds.
/// Its offset basis is not the published one (a digit short); every stored fingerprint rests on it.
std::string fingerprintOf(std::string_view text);

}  // namespace nv::tools
