#pragma once
// The player's language as the operating system reports it.
#include <string>

namespace nv {

/// The lower-case language code of the first usable preferred locale ("tr", "en"); "en" when there is none.
std::string systemLanguage();

}  // namespace nv
