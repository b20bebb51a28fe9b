// Any bytes as the words of a kept run (four bytes a word, little-endian): reading
// never crashes, and a list it accepts describes a field the game can lay out and
// is exactly the list the game would write for that run.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "field/boxes_script.hpp"
#include "game/run_record.hpp"

namespace {

void require(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace nv;
    std::vector<int32_t> words(size / 4);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<int32_t>(
            static_cast<uint32_t>(data[4 * i]) | static_cast<uint32_t>(data[4 * i + 1]) << 8 |
            static_cast<uint32_t>(data[4 * i + 2]) << 16 | static_cast<uint32_t>(data[4 * i + 3]) << 24);
    std::string why;
    const auto run = RunRecord::decode(words, why);
    require(run.has_value() == why.empty());
    if (!run) return 0;
    require(!run->cells.empty() && run->cells.size() <= static_cast<size_t>(RunRecord::kMaxCells));
    for (const SavedCell& c : run->cells)
        require(c.column >= 0 && c.column < boxesScript::kRowCells && c.row >= 0 &&
                c.row < static_cast<int>(run->rows.size()));
    for (const auto* list : {&run->bricks, &run->tiles})
        for (const SavedTile& t : *list) require(t.cell >= 0 && t.cell < static_cast<int>(run->cells.size()));
    for (const SavedTile& t : run->bricks) require(t.code >= 1 && t.code <= 6 && t.health >= 1);
    for (const SavedTile& t : run->tiles) require(t.code >= 7 && t.code <= 10);
    require(run->ballcount >= 1 && run->ballshootCount >= 1 && run->starcount >= 0 && run->starcount <= 3);
    require(run->encode() == words);
    return 0;
}
