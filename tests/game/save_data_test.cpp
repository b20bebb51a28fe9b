#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "game/level_data.hpp"
#include "game/save_data.hpp"
#include "game/tile_code.hpp"
#include "log_capture.hpp"
#include "temp_dir.hpp"

namespace nv {
namespace {

// A level data file whose seed i is "1,i,3" (a single brick whose health names the seed);
// `at`/`seed` replace one of them.
std::string levelFile(int seeds, int at = -1, const std::string& seed = {}) {
    LevelData d;
    for (int i = 0; i < seeds; ++i) d.leveldataList.emplace_back(i == at ? seed : "1," + std::to_string(i) + ",3");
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
    EXPECT_EQ(s.value(), "1,100,3");
}

struct Hardening {
    const char* name;
    std::optional<std::string> file;  // absent: no file at all
    int level;
    LevelProblem problem;
    const char* mentions;
};

TEST_F(SaveDataTest, ABadLevelDoesNotStartAndSaysWhy) {
    const Hardening cases[] = {
        {"missing file", std::nullopt, 3, LevelProblem::MissingFile, "Type_2.json"},
        {"bad JSON", std::string(R"({"leveldataList":[)"), 3, LevelProblem::BadJson, "not valid JSON"},
        {"not level data", std::string(R"({"seeds":[]})"), 3, LevelProblem::NotLevelData, "leveldataList"},
        {"index past the end", levelFile(5), 7, LevelProblem::IndexOutOfRange, "no seed 7"},
        {"cycled index past the end", levelFile(80), 130, LevelProblem::IndexOutOfRange, "plays seed 95"},
        {"element not an integer", levelFile(10, 4, "1,a,3"), 4, LevelProblem::NotAnInteger, "element 2 (\"a\")"},
        {"too many pairs", levelFile(10, 4, pairs(154)), 4, LevelProblem::TooManyPairs, "154 cells"},
    };
    for (const Hardening& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir.path() / "Type_2.json");
        if (c.file) writeFile(*c.file);
        test::LogCapture log;
        const LevelResult<ParsedSeed> r = reader.loadLevel(c.level);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().problem, c.problem);
        EXPECT_TRUE(log.contains("error Level index " + std::to_string(c.level) + " not started")) << log.text();
        EXPECT_TRUE(log.contains(c.mentions)) << log.text();
    }
}

TEST_F(SaveDataTest, AFailedReadLeavesTheReaderUsable) {
    writeFile("{ not json");
    ASSERT_FALSE(reader.loadLevel(0).ok());
    writeFile(levelFile(100));
    const LevelResult<ParsedSeed> r = reader.loadLevel(0);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value().pairs, (std::vector<TilePair>{{1, 0}}));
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
        const TileSpec t = TileCode::describe(p.type, p.health);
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
