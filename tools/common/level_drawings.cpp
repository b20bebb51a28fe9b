/*
 * Turns the drawn text into a list of levels in one pass. parseLevelDrawings cuts the text into
 * trimmed, numbered lines and feeds them to a DrawingParser, which skips blanks and comments and
 * takes the rest as key lines or rows of cells for the one level that is open. That level is
 * checked and moved to the list when the next "level:" line or finish() closes it, so finish()
 * must follow the last line. The first fault goes into the caller's DrawingError and ends the
 * parse with no levels returned.
 */
#include "common/level_drawings.hpp"

#include <array>
#include <charconv>
#include <utility>

#include <fmt/format.h>

#include "game/tile_layout.hpp"

namespace nv::tools {

namespace {

// roleNamed finds only the roles listed here, so a new role needs an entry here as well as a word
// in roleName.
constexpr std::array<LevelRole, 5> kRoles{LevelRole::Tutorial, LevelRole::Lesson, LevelRole::Normal,
                                          LevelRole::Breather, LevelRole::Boss};

std::string_view trimmed(std::string_view s) {
    // Dropping '\r' as well lets files with Windows line ends parse alike.
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

std::optional<LevelRole> roleNamed(std::string_view word) {
    for (const LevelRole r : kRoles)
        if (word == roleName(r)) return r;
    return std::nullopt;
}

// Reads the lines one by one into levels; a level is checked whole when the next one starts.
class DrawingParser {
public:
    explicit DrawingParser(DrawingError& error) : error_(error) {}

    bool line(int number, std::string_view text) {
        line_ = number;
        if (text.empty() || text.starts_with("//")) return true;
        // No cell of the legend is a colon, so a colon is enough to tell a key line from a row.
        const size_t colon = text.find(':');
        if (colon == std::string_view::npos) return row(text);
        return field(trimmed(text.substr(0, colon)), trimmed(text.substr(colon + 1)));
    }

    std::optional<std::vector<LevelDrawing>> finish() {
        if (!close()) return std::nullopt;
        if (levels_.empty()) {
            fail("the file draws no level; a level starts with a \"level:\" line");
            return std::nullopt;
        }
        return std::move(levels_);
    }

private:
    bool fail(std::string message, int line = 0) {
        error_ = {line ? line : line_, std::move(message)};
        return false;
    }

    bool field(std::string_view key, std::string_view value) {
        if (key == "level") {
            if (!close()) return false;
            if (value.empty()) return fail("the level has no name after \"level:\"");
            open_ = LevelDrawing{std::string(value), LevelRole::Normal, 0, {}, line_};
            // The role and gap just stored are placeholders; these flags tell whether the file
            // gave them, so a written "gap: 0" differs from no gap line.
            hasRole_ = hasGap_ = false;
            return true;
        }
        if (key != "role" && key != "gap")
            return fail(fmt::format("\"{}:\" is no line of a level; a level has level:, role: and gap: lines", key));
        if (!open_) return fail(fmt::format("\"{}:\" comes before the first \"level:\" line", key));
        if (key == "role") {
            if (hasRole_) return fail(fmt::format("level \"{}\" has a second role", open_->name));
            const std::optional<LevelRole> role = roleNamed(value);
            if (!role)
                return fail(fmt::format("role \"{}\" is none of tutorial, lesson, normal, breather, big level", value));
            open_->role = *role;
            hasRole_ = true;
            return true;
        }
        if (hasGap_) return fail(fmt::format("level \"{}\" has a second gap", open_->name));
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), open_->gap);
        // from_chars stops at the first character that is no digit, so the end test refuses "2x";
        // "-1" parses and falls to the sign test, and an empty or too large value sets ec.
        if (ec != std::errc() || end != value.data() + value.size() || open_->gap < 0)
            return fail(fmt::format("gap \"{}\" is not a whole number of empty rows", value));
        hasGap_ = true;
        return true;
    }

    bool row(std::string_view text) {
        if (!open_) return fail("a row of cells comes before the first \"level:\" line");
        const std::string_view cells = trimmed(text);
        if (cells.size() != size_t(TileLayout::kRowCells))
            return fail(fmt::format("the row has {} cells; a row has {}", cells.size(), TileLayout::kRowCells));
        for (size_t c = 0; c < cells.size(); ++c)
            if (kDrawingCells.find(cells[c]) == std::string_view::npos)
                return fail(fmt::format("'{}' in column {} is no cell of the legend", cells[c], c + 1));
        open_->rows.emplace_back(cells);
        return true;
    }

    // The level being read is whole: it goes into the list.
    bool close() {
        if (!open_) return true;
        const auto missing = [&](const char* what) {
            return fail(fmt::format("level \"{}\" has no {}", open_->name, what), open_->line);
        };
        if (!hasRole_) return missing("\"role:\" line");
        if (!hasGap_) return missing("\"gap:\" line");
        if (open_->rows.empty()) return missing("rows of cells");
        levels_.push_back(std::move(*open_));
        // A moved-from optional still holds a value; reset() is what marks that no level is open.
        open_.reset();
        return true;
    }

    DrawingError& error_;
    int line_ = 0;
    std::optional<LevelDrawing> open_;
    bool hasRole_ = false;
    bool hasGap_ = false;
    std::vector<LevelDrawing> levels_;
};

}  // namespace

const char* roleName(LevelRole role) {
    switch (role) {
        case LevelRole::Tutorial:
            return "tutorial";
        case LevelRole::Lesson:
            return "lesson";
        case LevelRole::Normal:
            return "normal";
        case LevelRole::Breather:
            return "breather";
        case LevelRole::Boss:
            return "big level";
    }
    return "normal";
}

std::optional<std::vector<LevelDrawing>> parseLevelDrawings(std::string_view text, DrawingError& error) {
    DrawingParser parser(error);
    int number = 0;
    for (size_t from = 0; from <= text.size();) {
        size_t end = text.find('\n', from);
        if (end == std::string_view::npos) end = text.size();
        if (!parser.line(++number, trimmed(text.substr(from, end - from)))) return std::nullopt;
        from = end + 1;
    }
    return parser.finish();
}

}  // namespace nv::tools
