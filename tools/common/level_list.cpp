/*
 * Splits the option text at commas, reads each part as one index or a range, and gathers the
 * indices into a sorted list without repeats. One bad part refuses the whole text.
 */
#include "common/level_list.hpp"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

namespace nv::tools {

namespace {

// The whole of `text` as a number, or none.
std::optional<int> wholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::vector<int>> parseLevelList(std::string_view text, int levelCount, std::string& why) {
    std::vector<int> out;
    size_t from = 0;
    while (true) {
        const size_t comma = text.find(',', from);
        const std::string_view part = text.substr(from, comma == std::string_view::npos ? comma : comma - from);
        // Searching from position 1 leaves a leading minus to the number, so "-3" is read as -3
        // and refused below as negative.
        const size_t dash = part.find('-', 1);
        const std::optional<int> a = wholeNumber(part.substr(0, dash));
        const std::optional<int> b = dash == std::string_view::npos ? a : wholeNumber(part.substr(dash + 1));
        // An empty part, as in "3,,7" or after a last comma, has no number and is refused here
        // too. The bounds are checked before the range is expanded, so its length never exceeds
        // levelCount.
        if (!a || !b || *a < 0 || *b < *a || *b >= levelCount) {
            why = fmt::format("'{}' is not a level index or range of 0 to {}", part, levelCount - 1);
            return std::nullopt;
        }
        for (int i = *a; i <= *b; ++i) out.push_back(i);
        if (comma == std::string_view::npos) break;
        from = comma + 1;
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace nv::tools
