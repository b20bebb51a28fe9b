/*
 * Converts a RunRecord to a flat list of 32-bit words and back. The list is a fixed header, then
 * rows, cells, bricks and tiles, each led by its count, with an FNV-1a checksum at the end.
 * encodeInto and decode must walk the fields in the same order, so a change to one needs the same
 * change in the other and a new kFormat. decode first checks the list as a whole, then passes it
 * to Reader, which tests each value against its range and stops at the first fault. The same hash
 * also makes the fingerprints that tie a run to its level.
 */
#include "game/run_record.hpp"

#include <bit>
#include <cmath>
#include <cstddef>

#include "field/boxes_script.hpp"

namespace nv {

namespace {

constexpr int kHeaderWords = 19;  // up to and including the row count
constexpr int kTileWords = 5;
// Must stay above the number of columns, or a cell's row and column could not be told apart. Row
// 2, column 5 packs to 2 * 16 + 5 = 37.
constexpr int kCellRowFactor = 16;
constexpr float kMaxCoordinate = 1000;  // far outside the field, yet no float oddity gets through
constexpr uint32_t kFnvBasis = 2166136261u, kFnvPrime = 16777619u;

// One FNV-1a round for each of the word's four bytes, lowest first. Taking bytes by shifting makes
// the result independent of the machine's byte order.
uint32_t mix(uint32_t hash, int32_t word) {
    auto bits = static_cast<uint32_t>(word);
    for (int i = 0; i < 4; ++i) {
        hash ^= bits & 0xffu;
        hash *= kFnvPrime;
        bits >>= 8;
    }
    return hash;
}

uint32_t checksum(std::span<const int32_t> words) {
    uint32_t h = kFnvBasis;
    for (const int32_t w : words) h = mix(h, w);
    return h;
}

// Keeps the exact bits, so a float comes back unchanged and equal heights stay equal.
int32_t floatWord(float f) { return std::bit_cast<int32_t>(f); }

// Bit 0 shown, bits 1-2 the lines, bits 3-10 the outline index + 1, bits 11-18 the glow index + 1.
int32_t tileFlags(const SavedTile& t) {
    return (t.shown ? 1 : 0) | (t.lines << 1) | ((t.outline + 1) << 3) | ((t.glow + 1) << 11);
}

// The order of the five words is the one Reader::takeTile reads.
void putTile(std::vector<int32_t>& w, const SavedTile& t) {
    w.insert(w.end(), {t.cell, t.code, t.health, t.lastHealth, tileFlags(t)});
}

// Reads the words in order; the first fault stops the reading and names itself.
class Reader {
public:
    // why doubles as the failure flag, so it must be empty here; decode clears it first.
    Reader(std::span<const int32_t> words, std::string& why) : words_(words), why_(why) {}

    bool failed() const { return !why_.empty(); }
    // After a fault this returns 0 without moving on, so the first reason is kept. The value that
    // causes a range fault is still returned as read, so callers check failed() before relying on
    // it.
    int take(const char* what, long long lo, long long hi) {
        if (failed()) return 0;
        if (at_ >= words_.size()) {
            fail(what, "is missing");
            return 0;
        }
        const int32_t v = words_[at_++];
        if (v < lo || v > hi)
            fail(what, "holds " + std::to_string(v) + ", outside " + std::to_string(lo) + " to " + std::to_string(hi));
        return v;
    }
    float takeFloat(const char* what) {
        if (failed()) return 0;
        if (at_ >= words_.size()) {
            fail(what, "is missing");
            return 0;
        }
        const float f = std::bit_cast<float>(words_[at_++]);
        // The finite test is needed beside the limit because a NaN compares false with any number.
        if (!std::isfinite(f) || std::fabs(f) > kMaxCoordinate) fail(what, "is not a place on the field");
        return f;
    }
    // The code read here sets the limits of the words after it: a brick needs health of at least
    // 1, while another tile may hold 0 to 2 and must have a start-of-volley health of 0.
    bool takeTile(SavedTile& t, int cells, int loCode, int hiCode) {
        t.cell = take("a tile's cell", 0, cells - 1);
        t.code = take("a tile's code", loCode, hiCode);
        const bool brick = t.code <= 6;
        t.health = take("a tile's health", brick ? 1 : 0, brick ? RunRecord::kMaxHealth : 2);
        t.lastHealth = take("a tile's start-of-volley health", 0, brick ? RunRecord::kMaxHealth : 0);
        // 19 bits in all: 1 for shown, 2 for the lines and 8 for each colour.
        const int flags = take("a tile's flags", 0, (1 << 19) - 1);
        t.shown = (flags & 1) != 0;
        t.lines = (flags >> 1) & 3;
        t.outline = ((flags >> 3) & 0xff) - 1;
        t.glow = ((flags >> 11) & 0xff) - 1;
        // Two bits can also hold 3, which stands for no direction.
        if (!failed() && t.lines > 2) fail("a tile's lines", "are not up, across or both");
        return !failed();
    }
    bool atEnd() const { return at_ == words_.size(); }
    void fail(const char* what, const std::string& how) {
        // at_ has already passed the word at fault, hence the - 1. For a missing word this names
        // the last one present.
        why_ = std::string(what) + " (word " + std::to_string(at_ == 0 ? 0 : at_ - 1) + ") " + how;
    }

private:
    std::span<const int32_t> words_;
    std::string& why_;
    size_t at_ = 0;
};

}  // namespace

std::vector<int32_t> RunRecord::encode() const {
    std::vector<int32_t> w;
    encodeInto(w);
    return w;
}

void RunRecord::encodeInto(std::vector<int32_t>& w) const {
    w.clear();
    // The exact final size: 1 for the cell count, 2 for the brick and tile counts, 1 for the
    // checksum.
    w.reserve(kHeaderWords + rows.size() + 1 + cells.size() + 2 + kTileWords * (bricks.size() + tiles.size()) + 1);
    const int32_t flags = (toplarEskihalineDonmeliMi ? 1 : 0) | (bouncingArmed ? 2 : 0) | (moreBallsArmed ? 4 : 0);
    // The second word is a placeholder for the total, filled in once the lists are written.
    w.insert(w.end(),
             {kFormat, 0, levelIndex, static_cast<int32_t>(fingerprint), volleys, totalPoint, currentRoundPoint, combo,
              textCombo, starcount, totalBoxCount, destroyedBoxCount, currentLine, ballcount, ballshootCount, flags,
              floatWord(launchX), floatWord(launchY), static_cast<int32_t>(rows.size())});
    for (const float y : rows) w.push_back(floatWord(y));
    w.push_back(static_cast<int32_t>(cells.size()));
    // A cell is one word: its row above its column.
    for (const SavedCell& c : cells) w.push_back(c.row * kCellRowFactor + c.column);
    w.push_back(static_cast<int32_t>(bricks.size()));
    for (const SavedTile& t : bricks) putTile(w, t);
    w.push_back(static_cast<int32_t>(tiles.size()));
    for (const SavedTile& t : tiles) putTile(w, t);
    // Counts the checksum still to come, and is set before hashing because the checksum covers it.
    // One row and one cell without tiles make 19 + 1 + 1 + 1 + 2 = 24 words, so 25 is stored.
    w[kCountWord] = static_cast<int32_t>(w.size() + 1);
    w.push_back(static_cast<int32_t>(checksum(w)));
}

std::optional<RunRecord> RunRecord::decode(std::span<const int32_t> words, std::string& why) {
    why.clear();
    // The header and the three other counts are the least a list can hold; the check also keeps
    // the direct reads of single words below within bounds.
    if (words.size() < kHeaderWords + 3) {
        why = "it holds " + std::to_string(words.size()) + " words, too few for a run";
        return std::nullopt;
    }
    if (words.size() > static_cast<size_t>(kMaxWords)) {
        why = "it holds " + std::to_string(words.size()) + " words, more than a run can";
        return std::nullopt;
    }
    // Tested ahead of count and checksum, since another format may place those differently.
    if (words[0] != kFormat) {
        why = "it was written in format " + std::to_string(words[0]) + ", not " + std::to_string(kFormat);
        return std::nullopt;
    }
    if (words[kCountWord] != static_cast<int32_t>(words.size())) {
        why = "it says it holds " + std::to_string(words[kCountWord]) + " words, not " + std::to_string(words.size());
        return std::nullopt;
    }
    if (static_cast<uint32_t>(words.back()) != checksum(words.first(words.size() - 1))) {
        why = "its checksum does not match its words";
        return std::nullopt;
    }
    // The checksum word is left out, so atEnd() means the last tile has been read.
    Reader in(words.first(words.size() - 1), why);
    RunRecord r;
    in.take("the format", kFormat, kFormat);
    in.take("the word count", 0, kMaxWords);
    r.levelIndex = in.take("the level index", -1, 1'000'000'000);
    r.fingerprint = static_cast<uint32_t>(in.take("the fingerprint", INT32_MIN, INT32_MAX));
    r.volleys = in.take("the volley count", 0, INT32_MAX);
    r.totalPoint = in.take("the score", 0, INT32_MAX);
    r.currentRoundPoint = in.take("the volley's score", 0, INT32_MAX);
    r.combo = in.take("the combo", 1, INT32_MAX);
    r.textCombo = in.take("the praise count", 1, INT32_MAX);
    r.starcount = in.take("the stars", 0, 3);
    r.totalBoxCount = in.take("the level's brick count", 0, kMaxCells);
    r.destroyedBoxCount = in.take("the broken brick count", 0, INT32_MAX);
    // Stops one short of the largest int, so that the next line number still fits.
    r.currentLine = in.take("the endless line", 1, INT32_MAX - 1);
    r.ballcount = in.take("the ball count", 1, kMaxBalls);
    r.ballshootCount = in.take("the standing ball count", 1, kMaxBalls);
    const int flags = in.take("the armed power-ups", 0, 7);
    r.toplarEskihalineDonmeliMi = (flags & 1) != 0;
    r.bouncingArmed = (flags & 2) != 0;
    r.moreBallsArmed = (flags & 4) != 0;
    r.launchX = in.takeFloat("the launch point's x");
    r.launchY = in.takeFloat("the launch point's y");
    const int rows = in.take("the row count", 1, kMaxCells);
    for (int i = 0; i < rows && !in.failed(); ++i) r.rows.push_back(in.takeFloat("a row's height"));
    const int cells = in.take("the cell count", 1, kMaxCells);
    for (int i = 0; i < cells && !in.failed(); ++i) {
        // The upper limit is the last column of the last row. It still lets through words such as
        // 12, which is row 0, column 12, so the column is tested separately below.
        const int word = in.take("a cell", 0, (rows - 1) * kCellRowFactor + boxesScript::kRowCells - 1);
        const SavedCell c{word % kCellRowFactor, word / kCellRowFactor};
        if (!in.failed() && c.column >= boxesScript::kRowCells) in.fail("a cell's column", "is past the last column");
        r.cells.push_back(c);
    }
    // After a fault cells may be 0 or out of range, but take() then returns 0 before using its
    // limits.
    const int bricks = in.take("the brick count", 0, cells);
    for (int i = 0; i < bricks && !in.failed(); ++i)
        if (SavedTile t; in.takeTile(t, cells, 1, 6)) r.bricks.push_back(t);
    const int tiles = in.take("the tile count", 0, cells);
    for (int i = 0; i < tiles && !in.failed(); ++i)
        if (SavedTile t; in.takeTile(t, cells, 7, 10)) r.tiles.push_back(t);
    if (!in.failed() && !in.atEnd()) why = "words are left over after its last tile";
    if (in.failed()) return std::nullopt;
    return r;
}

// Tiles are hashed in order, so swapping two different ones changes the result; their number and
// the ball count go in last.
uint32_t RunRecord::levelFingerprint(const std::vector<TilePair>& pairs, int ballCount) {
    uint32_t h = kFnvBasis;
    for (const TilePair& p : pairs) {
        h = mix(h, p.type);
        h = mix(h, p.health);
    }
    return mix(mix(h, static_cast<int32_t>(pairs.size())), ballCount);
}

uint32_t RunRecord::endlessFingerprint() {
    // The endless field's shape; a change to it would put a kept run's rows in the wrong places.
    return levelFingerprint({}, boxesScript::kEndlessCells);
}

}  // namespace nv
