#pragma once

namespace nv {

/// One cell of a tile list: what the cell holds and its health code.
struct TilePair {
    int type = 0;
    int health = 0;
    bool operator==(const TilePair&) const = default;
};

}  // namespace nv
