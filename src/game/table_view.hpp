#pragma once
// What a player sees of the field before a volley: the launch point and the ball count, the
// walls, and the bricks and tiles in view with their numbers. Nothing of the physics: the
// only look further is the aim's own preview.
#include <vector>

#include "engine/core/math_types.hpp"

namespace nv {

class Collider2D;

struct SeenBrick {
    Vec2 centre;
    Vec2 half;  ///< half the brick's width and height
    int health = 1;
    float lowness = 0;    ///< 0 at the top of the field, 1 at the line it is lost below
    bool danger = false;  ///< lost within two volleys
    bool explosive = false;
    const Collider2D* collider = nullptr;  ///< to tell which brick the ghost ball touches
};

enum class SeenTileKind { PlusBalls, Lightning, Launcher };

struct SeenTile {
    Vec2 centre;
    float radius = 0;
    SeenTileKind kind = SeenTileKind::PlusBalls;
    int plus = 0;  ///< balls a plus tile adds
    bool strikesRow = false;
    bool strikesColumn = false;
};

struct TableView {
    Vec2 launch;
    float ballRadius = 0;
    int balls = 1;
    float left = -1e9f, right = 1e9f, top = 1e9f;  ///< the field's inner edges
    float columnStep = 1;                          ///< the width of a cell
    std::vector<SeenBrick> bricks;
    std::vector<SeenTile> tiles;

    /// The view of the running game scene; empty (no bricks) when there is none.
    static TableView capture();
    /// The brick whose collider is `c`, or null.
    const SeenBrick* brickOf(const Collider2D* c) const;
};

}  // namespace nv
