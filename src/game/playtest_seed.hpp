#pragma once
// The hand-over from the level designer to the game scene: a seed to play at
// once, without editing the level file. It lives for the run only.
#include <optional>
#include <string>

namespace nv {

class PlaytestSeed {
public:
    /// Plays `seed` (cells and ball count) the next time the game scene starts a level.
    static void set(std::string seed) { seed_ = std::move(seed); }
    static void clear() { seed_.reset(); }
    static const std::optional<std::string>& get() { return seed_; }

private:
    static inline std::optional<std::string> seed_;
};

}  // namespace nv
