#pragma once
// The wheel's eight sectors, their prizes and the weighted table of landing
// angles (each the middle of its sector, so a boundary is never reached).
#include <array>
#include <optional>

namespace nv {

struct WheelPrize {
    int count;
    const char* key;  ///< the store key the prize raises
};

struct WheelTable {
    static constexpr int kSectors = 8;
    static constexpr float kSectorDegrees = 45;
    static constexpr int kLandings = 18;

    /// The prizes by sector: 10, a bouncing ball, 30, an exploding ball, 50, a clear-the-row, more balls, 200.
    static const std::array<WheelPrize, kSectors>& prizes();
    /// The 18 landing angles drawn from, uniformly.
    static const std::array<float, kLandings>& landings();
    /// The sector of a wheel angle in degrees (any turn; folded into 0 to 360); nothing on a boundary but 0.
    static std::optional<int> sectorOf(float degrees);
};

}  // namespace nv
