#pragma once
// Reads the run in play off the scene into a RunRecord, as it will stand once
// the slide and the main ball's move now under way have ended: the moment the
// player can aim.
#include <cstdint>
#include <optional>

#include "game/run_record.hpp"

namespace nv {

class GameController;

class RunCapture {
public:
    explicit RunCapture(GameController& game) : game_(game) {}
    /// The run in play; none when the scene lacks its field or launcher.
    std::optional<RunRecord> take(uint32_t fingerprint, int volleys) const;
    /// As take(), into `r`, whose lists keep their room; false (and `r` unspecified) when there is no run.
    bool takeInto(uint32_t fingerprint, int volleys, RunRecord& r) const;

private:
    GameController& game_;
};

}  // namespace nv
