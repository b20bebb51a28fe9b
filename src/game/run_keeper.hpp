#pragma once
// Keeps the run in play across the app closing: stores it whenever the player
// could aim, forgets it when the run is over or started afresh, and takes it
// up again when its level (or the endless mode) is opened. A stored run of
// another format or of a changed level file is dropped whole, with one log
// line. It keeps no state of its own; the game controller makes one per call.
#include <cstdint>
#include <vector>

#include "game/tile_pair.hpp"

namespace nv {

class GameController;

class RunKeeper {
public:
    explicit RunKeeper(GameController& game) : game_(game) {}

    /// The fingerprint of the level being started from `pairs` (the endless mode has its own).
    uint32_t fingerprintFor(const std::vector<TilePair>& pairs) const;
    /// Stores the run as it will stand when the player can aim; the frame's one write takes it with the
    /// frame's other changes. Nothing while a volley or a level's start is under way, once the run is
    /// over, or in a play-test.
    void keep() const;
    /// Before play: room for the largest run and for its keys, so keeping one in play asks nothing of the heap.
    void ready() const;
    /// The mode's run is no longer kept: it is over, or the player starts afresh.
    void forget() const;
    /// After the level's reset: lays the mode's kept run out when it belongs to the level with
    /// `fingerprint`; true when it did. A kept run that cannot be taken up is dropped (logged).
    bool takeUp(uint32_t fingerprint) const;

private:
    bool keeps() const;
    GameController& game_;
};

}  // namespace nv
