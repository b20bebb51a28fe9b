#pragma once
// The level designer: writes the seed of the "Boxes" grid of designer cells,
// marks the cells a seed does not need, and loads a seed back into the grid.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/behaviour.hpp"

namespace nv {

class desginButton;

class LevelCreator : public BehaviourOf<LevelCreator> {
public:
    /// A seed to show in the grid once the scene is up (the one just play-tested).
    std::string pendingSeed;

    void start() override;
    /// The cell part of the grid's seed (no ball count), logged and put on the clipboard: the whole
    /// grid, or after a load the loaded seed's cells and any rows filled above them, so a loaded
    /// level is written back exactly as read.
    std::string writeLevelSeed();
    /// Names "0" every cell whose palette index is 0 or 9 to 13.
    void deleteUnnecessaryBoxes();
    /// Shows `seed` in the grid (its pairs fill the grid from the bottom-right), as written even when
    /// it could not be played; false when it does not read.
    bool loadSeed(const std::string& seed);
    /// The palette index and health a seed pair is drawn with in the grid.
    static std::pair<int, int> paletteFor(int type, int healthCode);

private:
    std::vector<desginButton*> cells() const;
    int loadedPairs_ = 0;  // pairs of the seed shown last; 0 when none was loaded
};

}  // namespace nv
