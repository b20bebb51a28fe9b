#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "game/level_data.hpp"
#include "game/save_data.hpp"
#include "game/tile_code.hpp"
#include "log_capture.hpp"
#include "temp_dir.hpp"

namespace nv {
namespace {

// A level data file whose seed i is "1,i + 1,3" (a single brick whose health names the seed);
// `at`/`seed` replace one of them.
std::string levelFile(int seeds, int at = -1, const std::string& seed = {}) {
    LevelData d;
    for (int i = 0; i < seeds; ++i) d.leveldataList.emplace_back(i == at ? seed : "1," + std::to_string(i + 1) + ",3");
    return d.toJson();
}

std::string pairs(int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += "1,1,";
    return s + "5";
}

class SaveDataTest : public ::testing::Test {
protected:
    void writeFile(const std::string& text) { dir.write("Type_2.json", text); }
    test::TempDir dir;
    SaveData reader{dir.path()};
};

TEST_F(SaveDataTest, LoadsTheSeedOfALevel) {
    writeFile(levelFile(100, 42, "1,7,0,0,6,41,12"));
    const LevelResult<ParsedSeed> r = reader.loadLevel(42);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r.value().pairs, (std::vector<TilePair>{{1, 7}, {0, 0}, {6, 41}}));
    EXPECT_EQ(r.value().ballCount, 12);
    EXPECT_EQ(reader.leveldata.leveldataList.size(), 100u);
}

TEST_F(SaveDataTest, ReadJsonReturnsTheElementItselfWithoutTheCycle) {
    writeFile(levelFile(120));
    const LevelResult<std::string> s = reader.readJson(100);
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s.value(), "1,101,3");
}

// How a broken level file is laid down in the resource folder.
enum class Shape { None, Text, Folder, Fifo };

struct BrokenFile {
    const char* name;
    Shape shape;
    std::string text;
    int level;
    LevelProblem problem;
    const char* mentions;
};

TEST_F(SaveDataTest, ABrokenLevelFileDoesNotStartTheLevelAndSaysWhy) {
    const BrokenFile cases[] = {
        {"missing file", Shape::None, "", 3, LevelProblem::MissingFile, "cannot be opened"},
        // SDL opens a folder and reports 2^63 - 1 bytes; a fifo would block the read for good.
        {"a folder of that name", Shape::Folder, "", 3, LevelProblem::NotAFile, "not a regular file"},
        {"a fifo of that name", Shape::Fifo, "", 3, LevelProblem::NotAFile, "not a regular file"},
        {"larger than any level data", Shape::Text, std::string((1 << 20) + 1, ' '), 3, LevelProblem::TooLarge,
         "larger than 1048576 bytes"},
        {"empty file", Shape::Text, "", 3, LevelProblem::BadJson, "not valid JSON"},
        {"bad JSON", Shape::Text, R"({"leveldataList":[)", 3, LevelProblem::BadJson, "not valid JSON"},
        {"a number too large for a double", Shape::Text, R"({"leveldataList":[], "x": 1e999})", 3,
         LevelProblem::BadJson, "number overflow"},
        {"not level data", Shape::Text, R"({"seeds":[]})", 3, LevelProblem::NotLevelData, "leveldataList"},
        {"a seed that is a number", Shape::Text, R"({"leveldataList":[{"levelseed":5}]})", 0,
         LevelProblem::NotLevelData, "element 0"},
        {"index past the end", Shape::Text, levelFile(5), 7, LevelProblem::IndexOutOfRange, "no seed 7"},
        {"cycled index past the end", Shape::Text, levelFile(80), 130, LevelProblem::IndexOutOfRange, "plays seed 95"},
        {"element not an integer", Shape::Text, levelFile(10, 4, "1,a,3"), 4, LevelProblem::NotAnInteger,
         "element 2 (\"a\")"},
        {"too many pairs", Shape::Text, levelFile(10, 4, pairs(154)), 4, LevelProblem::TooManyPairs, "154 cells"},
        {"negative ball count", Shape::Text, levelFile(10, 4, "1,5,-3"), 4, LevelProblem::BadBallCount,
         "ball count -3 is outside 1 to 5000"},
        {"no balls", Shape::Text, levelFile(10, 4, "1,5,0"), 4, LevelProblem::BadBallCount, "ball count 0"},
        {"200 000 balls", Shape::Text, levelFile(10, 4, "1,5,200000"), 4, LevelProblem::BadBallCount,
         "ball count 200000"},
        {"a brick too strong", Shape::Text, levelFile(10, 4, "1,5,1,2147483647,3"), 4, LevelProblem::BadHealth,
         "pair 2"},
        {"no bricks", Shape::Text, levelFile(10, 4, "9,0,8,1,0,0,5"), 4, LevelProblem::NoBricks, "no brick"},
    };
    const std::filesystem::path file = dir.path() / "Type_2.json";
    for (const BrokenFile& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(file);
        if (c.shape == Shape::Text) writeFile(c.text);
        if (c.shape == Shape::Folder) std::filesystem::create_directory(file);
        if (c.shape == Shape::Fifo) {
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        }
        test::LogCapture log;
        const LevelResult<ParsedSeed> r = reader.loadLevel(c.level);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().problem, c.problem);
        // One line names the level, the file and the reason.
        EXPECT_TRUE(log.contains("error Level index " + std::to_string(c.level) + " not started from Type_2.json: "))
            << log.text();
        EXPECT_TRUE(log.contains(c.mentions)) << log.text();
    }
}

// Bricks the file's own rules would leave unbreakable are played at health 1, and the log says where.
TEST_F(SaveDataTest, UnbreakableBricksAreRaisedToOneWithAWarning) {
    struct Case {
        const char* seed;
        std::vector<TilePair> pairs;
        const char* logged;
    };
    const Case cases[] = {
        // The missing last health code becomes 0 by the file's rule, then 1.
        {"0,0,1,7,3,4", {{0, 0}, {1, 7}, {3, 1}}, "0 put in before the ball count"},
        // Health code 5 of an exploding brick means health 0 with both lines.
        {"6,5,1,2,3", {{6, 12}, {1, 2}}, "raised to 1 at pair 1"},
        {"1,-2147483648,3", {{1, 1}}, "raised to 1 at pair 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        writeFile(levelFile(10, 6, c.seed));
        test::LogCapture log;
        const LevelResult<ParsedSeed> r = reader.loadLevel(6);
        ASSERT_TRUE(r.ok()) << r.error().message;
        EXPECT_EQ(r.value().pairs, c.pairs);
        EXPECT_TRUE(log.contains("warning Level index 6 in Type_2.json: ")) << log.text();
        EXPECT_TRUE(log.contains(c.logged)) << log.text();
    }
}

TEST_F(SaveDataTest, AFailedReadLeavesTheReaderUsable) {
    writeFile("{ not json");
    ASSERT_FALSE(reader.loadLevel(0).ok());
    writeFile(levelFile(100));
    const LevelResult<ParsedSeed> r = reader.loadLevel(0);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value().pairs, (std::vector<TilePair>{{1, 1}}));
}

// A seed missing its last health code is read the same whether the level plays it as its own
// index or through the cycle; reading it unrepaired would stack every tile in one cell.
TEST_F(SaveDataTest, ACycledLevelGetsTheSameRepairAsItsOwnIndex) {
    writeFile(levelFile(100, 70, "1,5,0,0,7,9"));
    const LevelResult<ParsedSeed> own = reader.loadLevel(70);
    const LevelResult<ParsedSeed> cycled = reader.loadLevel(105);
    ASSERT_TRUE(own.ok());
    ASSERT_TRUE(cycled.ok());
    EXPECT_EQ(own.value().pairs, (std::vector<TilePair>{{1, 5}, {0, 0}, {7, 0}}));
    EXPECT_EQ(cycled.value().pairs, own.value().pairs);
    EXPECT_EQ(cycled.value().ballCount, 9);
}

struct LevelStats {
    int rows = 0;
    long health = 0;
    int balls = 0;
    int filled = 0;
    int special = 0;
};

LevelStats statsOf(const ParsedSeed& s) {
    LevelStats st;
    st.balls = s.ballCount;
    const auto first = std::find_if(s.pairs.begin(), s.pairs.end(), [](const TilePair& p) { return p.type != 0; });
    st.rows = static_cast<int>((s.pairs.end() - first + 8) / 9);
    for (const TilePair& p : s.pairs) {
        const TileTraits t = TileCode::describe(p.type, p.health);
        if (t.kind == TileKind::Empty) continue;
        ++st.filled;
        if (p.type >= TileCode::kExploding) ++st.special;
        if (t.countsAsBrick) st.health += t.health;
    }
    return st;
}

TEST(ShippedLevelData, EveryLevelStartsAndTheRampClimbs) {
    SaveData reader;
    ASSERT_TRUE(reader.loadLevel(0).ok());
    ASSERT_GE(reader.leveldata.leveldataList.size(), 100u);
    LevelStats first, last;
    for (int level = 0; level < 100; ++level) {
        SCOPED_TRACE(level);
        const LevelResult<ParsedSeed> r = LevelSeed::parse(reader.leveldata.seedForLevel(level).value());
        ASSERT_TRUE(r.ok()) << r.error().message;
        EXPECT_FALSE(r.value().repaired);
        EXPECT_EQ(r.value().pairs.size() % 9, 0u);  // whole rows
        EXPECT_GE(r.value().ballCount, 1);
        const LevelStats st = statsOf(r.value());
        EXPECT_GT(st.health, 0);
        EXPECT_LE(st.special * 8, st.filled);  // special tiles stay a small share of the field
        LevelStats& bucket = level < 10 ? first : last;
        if (level < 10 || level >= 90) {
            bucket.rows += st.rows;
            bucket.health += st.health;
            bucket.balls += st.balls;
        }
    }
    // Shapes vary over the set (a late breather may be small), so the ramp is in health and balls.
    EXPECT_GE(last.rows, first.rows);
    EXPECT_GT(last.health, 20 * first.health);
    EXPECT_GT(last.balls, 10 * first.balls);
    EXPECT_TRUE(reader.loadLevel(100).ok());
    EXPECT_TRUE(reader.loadLevel(1234).ok());
}

}  // namespace
}  // namespace nv
