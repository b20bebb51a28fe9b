#pragma once
// A run in progress as it stood when the player could aim: the field's cells
// and tiles, the score, the balls, the armed power-ups and the take-back
// snapshot. It turns into a list of 32-bit words for the preference store and
// back; the stored words are outside input, so reading them checks every
// count, index and range and refuses the whole list on the first fault.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/tile_pair.hpp"

namespace nv {

/// One tile of the field: a brick (codes 1 to 6) or a pickup, lightning or launcher tile (7 to 10).
struct SavedTile {
    int cell = 0;        ///< index into RunRecord::cells
    int code = 1;        ///< the tile code
    int health = 0;      ///< bricks: health; a lightning tile: its direction code (0 column, 1 row, 2 both)
    int lastHealth = 0;  ///< bricks: the take-back snapshot, the health at the start of the next volley
    bool shown = false;  ///< switched on (a hidden row's tiles are off until they come into view)
    int lines = 0;       ///< exploding bricks: 0 upwards, 1 across, 2 both
    int outline = -1;    ///< bricks: the outline and glow colours shown, as indices into the field's palettes;
    int glow = -1;       ///< -1 keeps the template's
    bool operator==(const SavedTile&) const = default;
};

/// One cell of the field: its column and its row (an index into RunRecord::rows).
struct SavedCell {
    int column = 0;
    int row = 0;
    bool operator==(const SavedCell&) const = default;
};

struct RunRecord {
    /// The layout of the words; a list written in another layout (an older build's) is dropped.
    static constexpr int kFormat = 1;
    static constexpr int kMaxCells = 153;
    static constexpr int kMaxBalls = 1'000'000;
    static constexpr int kMaxHealth = 1'000'000'000;

    int levelIndex = 0;  ///< "activeLevel" of the run; -1 the endless mode
    uint32_t fingerprint = 0;
    int volleys = 0;  ///< volleys settled in this run
    int totalPoint = 0;
    int currentRoundPoint = 0;
    int combo = 1;
    int textCombo = 1;
    int starcount = 0;
    int totalBoxCount = 0;
    int destroyedBoxCount = 0;
    int currentLine = 1;
    int ballcount = 1;
    int ballshootCount = 1;
    bool toplarEskihalineDonmeliMi = true;
    bool bouncingArmed = false;      ///< "sekentop": the next volley's balls bounce off the floor once
    bool moreBallsArmed = false;     ///< extra balls bought for the next volley
    float launchX = 0, launchY = 0;  ///< the launch point, in the field root's units
    /// The rows' heights in the field's units, each once. A row's cells move together, so a volley changes
    /// these few words and leaves the cells' alone.
    std::vector<float> rows;
    std::vector<SavedCell> cells;   ///< in the field's child order
    std::vector<SavedTile> bricks;  ///< in the order of the field's brick list
    std::vector<SavedTile> tiles;   ///< in the order of the field's tile list

    bool operator==(const RunRecord&) const = default;

    /// The words to store, the format first and a checksum last.
    std::vector<int32_t> encode() const;
    /// As encode(), into `w` (cleared first), which keeps its room.
    void encodeInto(std::vector<int32_t>& w) const;
    /// The record `words` hold, or nothing with the reason in `why`.
    static std::optional<RunRecord> decode(std::span<const int32_t> words, std::string& why);
    /// The fingerprint of a level's tiles and ball count; a run kept on another level file does not fit.
    static uint32_t levelFingerprint(const std::vector<TilePair>& pairs, int ballCount);
    /// The fingerprint of the endless mode's field.
    static uint32_t endlessFingerprint();

    /// How many words a list of this format holds at most, and the index of its word count.
    static constexpr int kMaxWords = 32 + 2 * kMaxCells + 2 * 5 * kMaxCells;  // rows, cells, both tile lists
    static constexpr int kCountWord = 1;
};

}  // namespace nv
