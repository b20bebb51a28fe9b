#pragma once
// The level indices a tool's --levels option names, such as "3,7,40-49".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nv::tools {

/// The indices `text` names, sorted and each once, all in 0 to levelCount - 1; none, with the
/// reason in `why`, when a part is no index or range of them.
std::optional<std::vector<int>> parseLevelList(std::string_view text, int levelCount, std::string& why);

}  // namespace nv::tools
