#pragma once
#include <string>

namespace nv {

/// Puts `text` on the system clipboard; false (logged once) when there is no clipboard (headless runs).
bool copyToClipboard(const std::string& text);

}  // namespace nv
