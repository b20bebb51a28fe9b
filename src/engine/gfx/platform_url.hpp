#pragma once
// Opening web pages (the store, the privacy policy) in the system's browser.
#include <string_view>

namespace nv {

/// True for a URL the game may hand to the system: http, https or mailto, with no spaces or control characters.
bool isOpenableUrl(std::string_view url);
/// Opens `url` with the system's handler, passed as one argument with no shell; false, logged, when refused or failed.
bool openUrl(std::string_view url);

}  // namespace nv
