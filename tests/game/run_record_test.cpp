// A kept run as stored words: written and read back whole, and every kind of
// damage or foreign list refused whole, with the reason.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/prefs.hpp"
#include "game/run_record.hpp"
#include "game/run_store.hpp"
#include "services/pref_keys.hpp"

namespace nv {
namespace {

// Every refusal case starts from this run, so it has to be valid itself; otherwise a refusal would
// not show that the damage caused it. The first test below proves that it decodes.
RunRecord sample() {
    RunRecord r;
    r.levelIndex = 41;
    // Larger than the highest int32_t, so the fingerprint must survive being stored in a signed
    // word.
    r.fingerprint = 0xdeadbeef;
    r.volleys = 12;
    r.totalPoint = 4310;
    r.currentRoundPoint = 0;
    r.combo = 1;
    r.textCombo = 1;
    r.starcount = 2;
    r.totalBoxCount = 64;
    r.destroyedBoxCount = 40;
    r.currentLine = 1;
    r.ballcount = 57;
    r.ballshootCount = 52;
    r.toplarEskihalineDonmeliMi = false;
    r.bouncingArmed = true;
    r.moreBallsArmed = true;
    r.launchX = -1.8125f;
    r.launchY = -4.3f;
    // The negative zero compares equal to plain zero, so operator== alone would not notice a lost
    // sign.
    r.rows = {6.498f, -0.0f, -3.822f};
    // Each cell is a column, then a row that indexes the three heights above. Columns run from 0
    // to 8 and rows here from 0 to 2.
    r.cells = {{0, 0}, {8, 1}, {4, 2}, {5, 2}};
    // Bricks and tiles name their place by index into the cells. Here cell 1 carries two tiles and
    // cell 3 carries nothing, and both are allowed.
    r.bricks = {{.cell = 0, .code = 6, .health = 77, .lastHealth = 77, .shown = false, .lines = 2},
                {.cell = 2, .code = 3, .health = 1, .lastHealth = 4, .shown = true, .outline = 7, .glow = 23}};
    r.tiles = {{.cell = 1, .code = 8, .health = 1, .shown = true}, {.cell = 1, .code = 10, .shown = false}};
    return r;
}

TEST(RunRecord, ReadsBackEveryFieldItWrote) {
    const RunRecord r = sample();
    std::string why;
    const auto back = RunRecord::decode(r.encode(), why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(*back, r);
    EXPECT_TRUE(std::signbit(back->rows[1])) << "heights are kept to the bit";
}

// One way to spoil a run, and a part of the reason decode must give. Damage to the words strikes
// after encoding and tests the length, format and checksum checks. Damage to the run is made
// before encoding, so the words agree with each other and only the check of the contents can
// refuse them.
struct Damage {
    const char* name;
    std::function<void(std::vector<int32_t>&)> toWords;  // damage done to the written words
    std::function<void(RunRecord&)> toRun;               // or a run no game writes, written as it is
    const char* reason;
};

// GoogleTest finds this by its name and argument type and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class Refused : public ::testing::TestWithParam<Damage> {};

TEST_P(Refused, TheWholeListIsRefusedAndSaysWhy) {
    const Damage& d = GetParam();
    RunRecord r = sample();
    // A case passes nullptr for the damage it does not use, which makes an empty function that
    // tests false and is skipped.
    if (d.toRun) d.toRun(r);
    std::vector<int32_t> words = r.encode();
    if (d.toWords) d.toWords(words);
    std::string why;
    EXPECT_FALSE(RunRecord::decode(words, why));
    // Asking for the reason keeps a case from passing because some other check happened to refuse
    // the run.
    EXPECT_NE(why.find(d.reason), std::string::npos) << why;
}

// Every ordered comparison with NaN is false, so a check that only asks whether a height is too
// low or too high would let it through.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The first six cases damage the words, the rest the run. Many sit just past a limit: the sample
// has four cells, so index 4 is the first outside, and column 9 is the first past the last column,
// 8. The lambda at the end makes the case name part of the test name, so names must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    RunRecord, Refused,
    ::testing::Values(
        Damage{"Empty", [](auto& w) { w.clear(); }, nullptr, "too few"},
        Damage{"CutShort", [](auto& w) { w.resize(w.size() / 2); }, nullptr, "says it holds"},
        Damage{"OlderFormat", [](auto& w) { w[0] = 0; }, nullptr, "format 0, not 1"},
        Damage{"NewerFormat", [](auto& w) { w[0] = 2; }, nullptr, "format 2, not 1"},
        Damage{"OneWordChanged", [](auto& w) { w[20] ^= 4; }, nullptr, "checksum"},
        Damage{"TooLong", [](auto& w) { w.resize(RunRecord::kMaxWords + 1); }, nullptr, "more than a run can"},
        Damage{"CellOutsideTheField", nullptr, [](RunRecord& r) { r.bricks[1].cell = 4; }, "a tile's cell"},
        Damage{"NegativeCell", nullptr, [](RunRecord& r) { r.tiles[0].cell = -1; }, "a tile's cell"},
        Damage{"TileAmongTheBricks", nullptr, [](RunRecord& r) { r.bricks[0].code = 8; }, "a tile's code"},
        Damage{"BrickAmongTheTiles", nullptr, [](RunRecord& r) { r.tiles[1].code = 2; }, "a tile's code"},
        Damage{"BrokenBrick", nullptr, [](RunRecord& r) { r.bricks[1].health = 0; }, "a tile's health"},
        Damage{"LightningOfNoDirection", nullptr, [](RunRecord& r) { r.tiles[0].health = 3; }, "a tile's health"},
        Damage{"NoLines", nullptr, [](RunRecord& r) { r.bricks[0].lines = 3; }, "lines"},
        Damage{"ColumnTen", nullptr, [](RunRecord& r) { r.cells[0].column = 9; }, "a cell's column"},
        Damage{"RowNotListed", nullptr, [](RunRecord& r) { r.cells[3].row = 3; }, "a cell"},
        Damage{"NoRows", nullptr, [](RunRecord& r) { r.rows.clear(); }, "the row count"},
        Damage{"NoCells", nullptr,
               [](RunRecord& r) {
                   // The bricks and tiles go too, since they would otherwise point at cells that
                   // are gone and could be refused for that instead.
                   r.cells.clear();
                   r.bricks.clear();
                   r.tiles.clear();
               },
               "the cell count"},
        Damage{"TooManyCells", nullptr, [](RunRecord& r) { r.cells.assign(RunRecord::kMaxCells + 1, {}); },
               "the cell count"},
        Damage{"HeightNotANumber", nullptr, [](RunRecord& r) { r.rows[0] = kNaN; }, "a row's height"},
        Damage{"LaunchFarAway", nullptr, [](RunRecord& r) { r.launchY = 1e9f; }, "the launch point's y"},
        Damage{"FourStars", nullptr, [](RunRecord& r) { r.starcount = 4; }, "the stars"},
        Damage{"NoBalls", nullptr, [](RunRecord& r) { r.ballcount = 0; }, "the ball count"},
        Damage{"NegativeScore", nullptr, [](RunRecord& r) { r.totalPoint = -5; }, "the score"},
        Damage{"LevelBelowEndless", nullptr, [](RunRecord& r) { r.levelIndex = -2; }, "the level index"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunRecord, ALevelsFingerprintFollowsEveryTileAndTheBallCount) {
    const std::vector<TilePair> level = {{1, 3}, {0, 0}, {8, 1}, {6, 41}};
    const uint32_t f = RunRecord::levelFingerprint(level, 10);
    EXPECT_EQ(f, RunRecord::levelFingerprint(level, 10));
    EXPECT_NE(f, RunRecord::levelFingerprint(level, 11));
    for (size_t i = 0; i < level.size(); ++i) {
        std::vector<TilePair> changed = level;
        // Only the health changes, and the empty pair at index 1 is included, so even its health
        // has to count.
        changed[i].health += 1;
        EXPECT_NE(f, RunRecord::levelFingerprint(changed, 10)) << "pair " << i;
    }
    // The first two pairs swap places, which a plain sum over the tiles would not notice.
    std::vector<TilePair> moved = {level[1], level[0], level[2], level[3]};
    EXPECT_NE(f, RunRecord::levelFingerprint(moved, 10)) << "the same tiles in other cells";
    EXPECT_NE(RunRecord::endlessFingerprint(), RunRecord::levelFingerprint({}, 1));
}

TEST(RunStore, KeepsAListAndForgetsIt) {
    auto prefs = Prefs::inMemory();
    EXPECT_FALSE(RunStore::holdsRun(*prefs, key::levelRun));
    // Reading where nothing is kept gives an empty list, not a failure.
    EXPECT_TRUE(RunStore::read(*prefs, key::levelRun).empty());
    const std::vector<int32_t> words = sample().encode();
    RunStore::write(*prefs, key::levelRun, words);
    EXPECT_TRUE(RunStore::holdsRun(*prefs, key::levelRun));
    EXPECT_FALSE(RunStore::holdsRun(*prefs, key::endlessRun)) << "each mode keeps its own";
    EXPECT_EQ(RunStore::read(*prefs, key::levelRun), words);
    // Each word lies under the key with its index appended. Word 0 is the format and word 1 the
    // number of words, which the next test overwrites.
    EXPECT_EQ(prefs->getInt("levelRun_0"), RunRecord::kFormat);

    // A shorter run written over it: the longer one's last words lie beyond the count and are never read.
    RunRecord small = sample();
    small.bricks.clear();
    const std::vector<int32_t> fewer = small.encode();
    RunStore::write(*prefs, key::levelRun, fewer);
    EXPECT_EQ(RunStore::read(*prefs, key::levelRun), fewer);

    RunStore::clear(*prefs, key::levelRun);
    EXPECT_FALSE(RunStore::holdsRun(*prefs, key::levelRun));
    EXPECT_TRUE(RunStore::read(*prefs, key::levelRun).empty());
}

TEST(RunStore, AListWithWordsMissingOrACountBeyondAnyRunIsReadShortAndRefused) {
    auto prefs = Prefs::inMemory();
    const std::vector<int32_t> words = sample().encode();
    RunStore::write(*prefs, key::endlessRun, words);
    prefs->setInt("endlessRun_1", 2'000'000'000);  // a count no run has: read no further than a run can
    std::string why;
    // The limit comes from kMaxWords and not from the stored count, so a damaged count cannot make
    // the read run on.
    EXPECT_LE(RunStore::read(*prefs, key::endlessRun).size(), static_cast<size_t>(RunRecord::kMaxWords));
    EXPECT_FALSE(RunRecord::decode(RunStore::read(*prefs, key::endlessRun), why));
    prefs->setInt("endlessRun_1", static_cast<int>(words.size()) + 40);  // promises words never written
    const std::vector<int32_t> got = RunStore::read(*prefs, key::endlessRun);
    // Words that were never stored are left out, not filled in. The list comes back at its true
    // length while its own count still claims 40 more, so decode refuses it.
    EXPECT_EQ(got.size(), words.size());
    EXPECT_FALSE(RunRecord::decode(got, why));
}

}  // namespace
}  // namespace nv
