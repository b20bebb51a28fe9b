/*
 * Exercises parseLevelDrawings, which turns text made of "level:" blocks into drawings, or fails
 * and fills a DrawingError with a line and a message. One test checks each field of a well-formed
 * text, one sends the listed roles through roleName and back, and a table of faulty texts pins
 * down the reported line and a part of the message. Each parse gets a fresh DrawingError, so
 * nothing carries over from one case to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/level_drawings.hpp"

namespace nv::tools {
namespace {

constexpr const char* kTwoLevels =
    "// a comment, then a blank line\n"
    "\n"
    "level: First shot\n"
    "role: tutorial\n"
    "gap: 3\n"
    "..#o#o#..\n"
    "...o.o...\n"
    "\n"
    "level: Letter N: lit\r\n"  // a name may hold a colon; a line may end in CRLF
    "  gap: 0  \n"
    "role: big level\n"
    "  @@@L@X@@@  \n";

TEST(LevelDrawings, ReadsEveryBlockInOrder) {
    DrawingError error;
    const auto levels = parseLevelDrawings(kTwoLevels, error);
    ASSERT_TRUE(levels) << error.line << ": " << error.message;
    ASSERT_EQ(levels->size(), 2u);
    const LevelDrawing& first = (*levels)[0];
    EXPECT_EQ(first.name, "First shot");
    EXPECT_EQ(first.role, LevelRole::Tutorial);
    EXPECT_EQ(first.gap, 3);
    EXPECT_EQ(first.rows, (std::vector<std::string>{"..#o#o#..", "...o.o..."}));
    EXPECT_EQ(first.line, 3);
    const LevelDrawing& second = (*levels)[1];
    EXPECT_EQ(second.name, "Letter N: lit");
    // The text's word for this role is "big level"; the enumerator's own word, "boss", is refused
    // in the table of faults below.
    EXPECT_EQ(second.role, LevelRole::Boss);
    EXPECT_EQ(second.gap, 0);
    EXPECT_EQ(second.rows, (std::vector<std::string>{"@@@L@X@@@"}));
    EXPECT_EQ(second.line, 9);
}

TEST(LevelDrawings, EveryRoleReadsBackFromItsName) {
    // The list is written by hand, so a new role is not covered until it is added here.
    for (const LevelRole role :
         {LevelRole::Tutorial, LevelRole::Lesson, LevelRole::Normal, LevelRole::Breather, LevelRole::Boss}) {
        const std::string text = std::string("level: L\nrole: ") + roleName(role) + "\ngap: 1\n#########\n";
        DrawingError error;
        const auto levels = parseLevelDrawings(text, error);
        ASSERT_TRUE(levels) << roleName(role) << ": " << error.message;
        EXPECT_EQ((*levels)[0].role, role);
    }
}

struct Broken {
    const char* text;
    int line;
    const char* says;  // a part of the message that names the fault
};

TEST(LevelDrawings, BadDataNamesTheLineAndTheFault) {
    const Broken cases[] = {
        {"", 1, "draws no level"},
        {"// only a comment\n", 2, "draws no level"},
        {"#########\n", 1, "before the first \"level:\""},
        {"role: normal\n", 1, "before the first \"level:\""},
        {"level:\nrole: normal\n", 1, "no name"},
        {"level: A\nrole: boss\ngap: 1\n#########\n", 2, "role \"boss\" is none of"},
        {"level: A\nrole: normal\nrole: lesson\n", 3, "second role"},
        {"level: A\nrole: normal\ngap: 1\ngap: 2\n", 4, "second gap"},
        {"level: A\nrole: normal\ngap: two\n", 3, "gap \"two\""},
        {"level: A\nrole: normal\ngap: -1\n", 3, "gap \"-1\""},
        {"level: A\nrole: normal\ngap: 1x\n", 3, "gap \"1x\""},
        {"level: A\nrole: normal\ngap:\n", 3, "gap \"\""},
        {"level: A\nrole: normal\ngap: 99999999999\n", 3, "gap \"99999999999\""},
        {"level: A\ncolour: red\n", 2, "\"colour:\" is no line of a level"},
        {"level: A\nrole: normal\ngap: 1\n########\n", 4, "the row has 8 cells; a row has 9"},
        {"level: A\nrole: normal\ngap: 1\n##########\n", 4, "the row has 10 cells"},
        {"level: A\nrole: normal\ngap: 1\n####Q####\n", 4, "'Q' in column 5 is no cell"},
        {"level: A\nrole: normal\ngap: 1\n#### ####\n", 4, "' ' in column 5 is no cell"},
        // A level found incomplete is named at its own first line, not where the next one starts.
        {"level: A\ngap: 1\n#########\n\nlevel: B\n", 1, "level \"A\" has no \"role:\" line"},
        {"level: A\nrole: normal\n#########\n", 1, "level \"A\" has no \"gap:\" line"},
        {"level: A\nrole: normal\ngap: 1\n\nlevel: B\nrole: normal\ngap: 1\n#########\n", 1, "level \"A\" has no rows"},
    };
    for (const Broken& c : cases) {
        DrawingError error;
        EXPECT_FALSE(parseLevelDrawings(c.text, error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_NE(error.message.find(c.says), std::string::npos) << c.text << "\nsaid: " << error.message;
    }
}

}  // namespace
}  // namespace nv::tools
