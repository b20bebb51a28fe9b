#pragma once
// The endless mode's tiles kept for reuse: the bricks, pickups, launcher and
// lightning tiles of the bottom row that is recycled after each volley wait here,
// hidden, and the next rows take them instead of building new ones. The start
// of an endless run builds what the field's rows can hold at most, so that the
// rows of play ask nothing of the heap; a tile the pool cannot give is built
// as before, and the first such build of a run is logged.
#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/node_ref.hpp"

namespace nv {

class GameController;
class Node;

class TilePool {
public:
    TilePool() = default;
    /// A copy of the controller starts with an empty pool of its own: the tiles belong to one scene.
    TilePool(const TilePool&) {}
    TilePool& operator=(const TilePool&) = delete;

    /// The most tiles of each kind one endless row holds: bricks (all five looks), launcher tiles, the one-
    /// and two-ball pickups, and lightning tiles striking their column, their row (the rows' two kinds), or
    /// both (kept when given, never built ahead).
    static constexpr std::array<int, 7> kMostPerRow = {6, 1, 1, 1, 1, 1, 0};

    /// Whether tiles of code `type` are kept here.
    static bool keeps(int type) { return slotOf(type, 0) >= 0; }
    /// Whether `tile` is of a kind kept here.
    static bool keepsTile(const Node& tile) { return slotOf(tile) >= 0; }

    /// Builds, hidden, what `rows` rows can hold beyond the tiles the field has already, from the game's
    /// tile templates; the field's cells get room for a tile each.
    void ready(GameController& game, int rows);
    /// A tile of code `type` (a lightning tile's kind from its health code) moved into `cell` and made as a
    /// fresh copy is (a brick is refitted by its placer), or nullptr when the pool has none of that kind.
    Node* take(int type, int health, Node* cell);
    /// Takes a tile of a recycled row back, hidden; false for a tile it does not keep (the caller destroys it).
    bool give(Node* tile);
    /// Says once per run that a tile had to be built in play; false when it was said already.
    bool noteBuiltInPlay();

private:
    static int slotOf(int type, int health);
    static int slotOf(const Node& tile);
    std::vector<NodeRef>& list(int slot) { return lists_[static_cast<size_t>(slot)]; }

    NodeRef holder_;
    std::array<std::vector<NodeRef>, kMostPerRow.size()> lists_;
    bool readied_ = false;
    bool noted_ = false;
};

}  // namespace nv
