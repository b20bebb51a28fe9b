#pragma once
// The real game scene reading its levels from a level file that the test writes,
// and a builder of seeds by row and column.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.hpp"
#include "field/boxes_script.hpp"
#include "game/game_controller.hpp"
#include "game/level_data.hpp"
#include "game/save_data.hpp"
#include "game_world.hpp"
#include "temp_dir.hpp"

namespace nv::test {

/// Writes a level file whose element i is `seeds[i]` into `dir`.
inline void writeLevels(const TempDir& dir, const std::vector<std::string>& seeds) {
    LevelData data;
    for (const std::string& s : seeds) data.leveldataList.emplace_back(s);
    dir.write(std::string(SaveData::kResourceName) + ".json", data.toJson());
}

/// One tile of a seed built by position: row 0 is the bottom row, column 0 the left one.
struct SeedTile {
    int row = 0;
    int column = 0;
    int type = 1;
    int health = 1;
};

/// A full 153-cell seed holding `tiles` and empty cells elsewhere, then the ball count.
inline std::string seedOf(const std::vector<SeedTile>& tiles, int balls) {
    constexpr int kRows = boxesScript::kLevelCells / boxesScript::kRowCells;
    std::vector<std::pair<int, int>> cells(boxesScript::kLevelCells, {0, 0});
    for (const SeedTile& t : tiles)
        cells[static_cast<size_t>((kRows - 1 - t.row) * boxesScript::kRowCells + t.column)] = {t.type, t.health};
    std::string s;
    for (const auto& [type, health] : cells) s += std::to_string(type) + "," + std::to_string(health) + ",";
    return s + std::to_string(balls);
}

/// A game world whose level reader has been pointed at a folder of the test's own.
/// The scene's first start (on the shipped levels) is over when it is made.
struct LevelFileWorld {
    TempDir levels;
    GameWorld game;

    explicit LevelFileWorld(GameWorldOptions o = {.settleFrames = 2}) : game(makeGameWorld(o)) {
        // Swapped, not added beside: a scene has one level reader.
        Node* services = SaveData::instance->node();
        game->destroyImmediate(SaveData::instance);
        services->addComponent<SaveData>(levels.path());
    }
    World* operator->() const { return game.world.get(); }

    /// Starts level index `index` the way a level change does and runs its first frame.
    void start(int index) {
        game->prefs().setInt("activeLevel", index);
        GameController::instance->startLevel();
        game->step(1);
    }
    /// Writes `seeds` as the level file and starts level index `index`.
    void play(const std::vector<std::string>& seeds, int index = 0) {
        writeLevels(levels, seeds);
        start(index);
    }
};

/// The brick or tile in the live field at (row from the bottom, column), or null.
inline Node* tileAt(int row, int column, float bottom = boxesScript::kLevelBottom) {
    Node* field = GameController::instance->BoxesGO.get();
    const float x = static_cast<float>(column) * boxesScript::kColumnStep + boxesScript::kColumnOrigin;
    const float y = bottom + static_cast<float>(row) * boxesScript::kRowStep;
    for (int i = 0; field && i < field->childCount(); ++i) {
        Node* cell = field->child(i);
        const Vec3 p = cell->localPosition();
        if (cell->childCount() > 0 && std::abs(p.x - x) < 1e-4f && std::abs(p.y - y) < 1e-4f) return cell->child(0);
    }
    return nullptr;
}

}  // namespace nv::test
