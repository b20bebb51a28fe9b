#pragma once
// What the field asks of the level it is played in. The field never includes
// the game: it emits a question and the game's controller fills in the answer.
// A field with no level listening reads these defaults and plays on its own.

namespace nv {

struct LevelStatus {
    bool isgameend = false;      ///< launching and aiming are blocked (a start, a win or a loss)
    bool isgamerunning = true;   ///< the level is in progress; false once it is won or lost
    bool geriAlindi = false;     ///< the volley now ending was taken back
    bool unlimitedMode = false;  ///< the endless mode
};

}  // namespace nv
