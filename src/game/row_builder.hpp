#pragma once
// Puts tiles into the brick field and takes used ones out: reads the level's
// tiles, lays rows into the cells, feeds the endless mode's next row, and at
// the end of a round removes the tiles the volley used. It works on the game
// controller's field and lists and keeps no state of its own.
#include <vector>

#include "game/tile_pair.hpp"

namespace nv {

class GameController;
class Node;

class RowBuilder {
public:
    explicit RowBuilder(GameController& game) : game_(game) {}

    /// The current level's tiles (a play-test seed first, else the level file's level "activeLevel"),
    /// handing its ball count to the launcher; false, with the reason logged, when it cannot be read.
    bool readLevel(std::vector<TilePair>& out) const;
    /// Places `types` into the field's cells, `startLine` rows above the bottom row.
    void createBoxes(const std::vector<TilePair>& types, int startLine) const;
    /// Creates the tile of code `type` (1 to 10) with its health code in `parent` and returns it; other
    /// codes do nothing.
    Node* createBox(int type, int health, Node* parent) const;
    /// Endless mode: recycles the bottom row into the top when the field is full, then adds a new row.
    void feedEndlessRow() const;
    /// The round's end: every tile once, in list order. Lightning tiles recompute their lines; a used
    /// tile goes, or after a take-back stays and is unused again.
    void settleTiles(bool takenBack) const;

private:
    /// Takes a tile of a recycled row out of the field's lists and the lightning tiles' lines.
    void forgetTile(Node* tile) const;

    GameController& game_;
};

}  // namespace nv
