/*
 * Turns the scene's grid of designer cells into a seed string and back. Cells are gathered anew
 * for each operation in the child order of the "Boxes" node, and that order is the cell index for
 * both writing and placing. loadSeed records how many tiles it placed, and writeLevelSeed uses
 * that count to decide how much of the grid's tail to write.
 */
#include "game/level_creator.hpp"

#include <algorithm>
#include <span>
#include <utility>

#include "economy/desgin_button.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/platform_clipboard.hpp"
#include "game/level_creator_format.hpp"
#include "game/level_seed.hpp"
#include "game/tile_code.hpp"

namespace nv {

std::vector<desginButton*> LevelCreator::cells() const {
    std::vector<desginButton*> out;
    Node* boxes = world().findByName("Boxes");
    if (!boxes) {
        logError("level designer: no \"Boxes\" grid in the scene");
        return out;
    }
    for (const auto& c : boxes->children())
        if (auto* b = c->getComponent<desginButton>()) out.push_back(b);
    return out;
}

void LevelCreator::start() {
    // The exchange empties the field before loading, so the seed is used once.
    if (!pendingSeed.empty()) loadSeed(std::exchange(pendingSeed, std::string{}));
}

std::string LevelCreator::writeLevelSeed() {
    std::vector<DesignerCell> grid;
    for (desginButton* b : cells()) grid.push_back({b->currentIndex, b->health});
    size_t written = grid.size();
    // After a load only the tail of the grid is written, at least as long as the loaded seed. The
    // scan stops at the first filled cell and includes its whole row. With 70 cells, rows of 7 and
    // 40 loaded pairs, a brick at cell 16 moves the start to 14, so 56 cells are written.
    if (loadedPairs_ > 0) {
        written = std::min(grid.size(), static_cast<size_t>(loadedPairs_));
        for (size_t i = 0; i < grid.size(); ++i)
            if (LevelCreatorFormat::pairFor(grid[i].currentIndex, grid[i].health).type != TileCode::kEmpty) {
                // Whole rows from the highest filled one.
                const size_t fromRowStart = i - i % TileLayout::kRowCells;
                written = std::max(written, grid.size() - fromRowStart);
                break;
            }
    }
    const std::string seed =
        LevelCreatorFormat::writeLevelSeed(std::span<const DesignerCell>(grid).subspan(grid.size() - written));
    logInfo("{}", seed);
    copyToClipboard(seed);
    return seed;
}

void LevelCreator::deleteUnnecessaryBoxes() {
    for (desginButton* b : cells())
        if (LevelCreatorFormat::isUnnecessary(b->currentIndex)) b->node()->name = "0";
}

std::pair<int, int> LevelCreator::paletteFor(int type, int healthCode) {
    switch (type) {
        case 1:
            return {1, healthCode};
        case 2:
            return {5, healthCode};
        case 3:
            return {4, healthCode};
        case 4:
            return {3, healthCode};
        case 5:
            return {2, healthCode};
        case 6: {
            // The last digit picks the palette entry and the rest is the health: 251 gives palette
            // 11 with health 25.
            const int digit = healthCode % 10;
            return {digit == 1 ? 11 : digit == 0 ? 12 : 13, healthCode / 10};
        }
        // Tiles keep their health code as the cell's health, so they are written back as read.
        case 7:
            return {10, healthCode};
        case 8:
            return {healthCode == 1 ? 8 : healthCode == 2 ? 9 : 7, healthCode};
        case 9:
            return {6, healthCode};
        case 10:
            return {14, healthCode};
        default:
            return {0, 0};
    }
}

bool LevelCreator::loadSeed(const std::string& seed) {
    auto parsed = LevelSeed::read(seed);
    if (!parsed.ok()) {
        logWarning("level designer: seed not loaded: {}", parsed.error().message);
        return false;
    }
    const auto grid = cells();
    // Cleared only once the seed has parsed, so a bad seed leaves the grid as it was, and cells a
    // short seed does not reach keep no old tiles.
    for (desginButton* b : grid) b->setCell(0, 0);
    const std::vector<PlacedTile> placed = TileLayout::place(parsed.value().pairs, static_cast<int>(grid.size()));
    for (const PlacedTile& t : placed) {
        const auto [palette, health] = paletteFor(t.tile.type, t.tile.health);
        grid[static_cast<size_t>(t.cell)]->setCell(palette, health);
    }
    loadedPairs_ = static_cast<int>(placed.size());
    return true;
}

}  // namespace nv
