/*
 * Maps designer cells to seed pairs and joins the pairs into comma-separated text. writeLevelSeed
 * sends each cell through pairFor and hands the result to formatPairs; withBallCount completes a
 * seed from that text. Empty cells are written too, since a pair's position in the list tells
 * which cell it belongs to.
 */
#include "game/level_creator_format.hpp"

#include <vector>

#include "game/tile_code.hpp"

namespace nv {

TilePair LevelCreatorFormat::pairFor(int paletteIndex, int health) {
    switch (paletteIndex) {
        case 1:
            return {TileCode::kBrick, health};
        // Palette 2 to 5 and seed types 2 to 5 run in opposite directions: palette 2 writes type
        // 5, palette 5 writes type 2. LevelCreator::paletteFor has to mirror any change here.
        case 2:
            return {5, health};
        case 3:
            return {4, health};
        case 4:
            return {3, health};
        case 5:
            return {2, health};
        case 6:
            return {TileCode::kPlusOne, health};
        case 7:  // vertical, horizontal and both lines are the health 0, 1, 2 the palette sets
        case 8:
        case 9:
            return {TileCode::kLightning, health};
        case 10:
            return {TileCode::kLauncher, health};
        // These three entries share one type, so the variant is carried in the health number
        // through explodingCode's flags.
        case 11:
            return {TileCode::kExploding, TileCode::explodingCode(health, false, false)};
        case 12:
            return {TileCode::kExploding, TileCode::explodingCode(health, true, false)};
        case 13:
            return {TileCode::kExploding, TileCode::explodingCode(health, false, true)};
        case 14:
            return {TileCode::kPlusTwo, health};
        default:
            return {TileCode::kEmpty, 0};
    }
}

std::string LevelCreatorFormat::writeLevelSeed(std::span<const DesignerCell> cells) {
    std::vector<TilePair> pairs;
    pairs.reserve(cells.size());
    for (const DesignerCell& c : cells) pairs.push_back(pairFor(c.currentIndex, c.health));
    return formatPairs(pairs);
}

std::string LevelCreatorFormat::formatPairs(std::span<const TilePair> pairs) {
    std::string out;
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (i > 0) out += ',';
        out += std::to_string(pairs[i].type);
        out += ',';
        out += std::to_string(pairs[i].health);
    }
    return out;
}

std::string LevelCreatorFormat::withBallCount(const std::string& cellPart, int ballCount) {
    // The empty case avoids a leading comma: "" and 30 give "30", while "2,5" and 30 give
    // "2,5,30".
    return cellPart.empty() ? std::to_string(ballCount) : cellPart + "," + std::to_string(ballCount);
}

}  // namespace nv
