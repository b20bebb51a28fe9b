#pragma once
// The level set as drawn by hand in tools/level_drawings.txt: one block per level, in play order,
//   level: Heart          the level's name, which starts its block
//   role: breather        tutorial, lesson, normal, breather or big level
//   gap: 2                empty rows under the drawing
// then its rows of cells, the top row first. Lines starting with "//" are comments.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nv::tools {

/// What a level is for; the level author sets its balls and health by it.
enum class LevelRole { Tutorial, Lesson, Normal, Breather, Boss };

/// The role's word in the drawings and in the level author's table.
const char* roleName(LevelRole role);

/// Every cell a drawn row may hold; the file's own header explains each one.
inline constexpr std::string_view kDrawingCells = ".o#O@+*L|-x^>X";

struct LevelDrawing {
    std::string name;
    LevelRole role = LevelRole::Normal;
    int gap = 0;                    // empty rows under the drawing
    std::vector<std::string> rows;  // the top row first, a full row of cells each
    int line = 0;                   // of its "level:" line, for faults found later
};

struct DrawingError {
    int line = 0;
    std::string message;
};

/// The levels `text` draws, in its order; none, with the line and the fault in `error`, when a line
/// is no part of the format or a level lacks its role, gap or rows.
std::optional<std::vector<LevelDrawing>> parseLevelDrawings(std::string_view text, DrawingError& error);

}  // namespace nv::tools
