#pragma once
// Makes room, when a level's tiles are placed (and when the endless mode adds
// a row), for what its frames of play will need, so that play itself asks
// nothing of the heap: the balls the field's pickups will add and the lists a
// round fills.
namespace nv {

class GameController;

class PlayReserve {
public:
    explicit PlayReserve(GameController& game) : game_(game) {}

    /// Builds the balls the pickups on the field can add and sizes the round's lists for its tiles.
    void forField() const;

private:
    GameController& game_;
};

}  // namespace nv
