#pragma once
// Makes room, when a level's tiles are placed, for what its frames of play
// will need, so that play itself asks nothing of the heap: the balls the
// field's pickups and the grants (the more-balls power-up, the ad's balls, the
// fast slide) can add, and the lists a round fills. The endless mode's start
// readies the balls of its next kEndlessRowsAhead rows; only a run that goes
// past them readies the next stretch in play, with one log line.
namespace nv {

class GameController;

class PlayReserve {
public:
    /// Endless rows whose pickups the start readies balls for.
    static constexpr int kEndlessRowsAhead = 100;

    explicit PlayReserve(GameController& game) : game_(game) {}

    /// Builds the balls the level can add to a volley and sizes the round's lists for its field.
    void forField() const;
    /// After an endless row arrived: nothing while the balls readied hold what the field can add, else the
    /// next stretch of rows is readied (logged).
    void forNewRow() const;

private:
    /// The most balls one volley can have from now on, with `rowsAhead` endless rows still to come.
    int mostBalls(int rowsAhead) const;
    void ready(int balls) const;
    /// The copies the power-ups that put tiles in take, and room in the cells they go to.
    void readyPowerUpCopies() const;

    GameController& game_;
};

}  // namespace nv
