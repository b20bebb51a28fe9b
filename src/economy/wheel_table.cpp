/*
 * Holds the wheel's constant prize and landing tables and turns an angle into a sector number,
 * which is also the index into the prizes.
 */
#include "economy/wheel_table.hpp"

#include <cmath>

#include "services/pref_keys.hpp"

namespace nv {

const std::array<WheelPrize, WheelTable::kSectors>& WheelTable::prizes() {
    static const std::array<WheelPrize, kSectors> p{{{10, key::coin},
                                                     {1, key::sekenTopStock},
                                                     {30, key::coin},
                                                     {1, key::patlayanTopStock},
                                                     {50, key::coin},
                                                     {1, key::alttanSilStock},
                                                     {1, key::moreBallsStock},
                                                     {200, key::coin}}};
    return p;
}

const std::array<float, WheelTable::kLandings>& WheelTable::landings() {
    // Repeats are the weights: 22.5 fills 6 of 18 slots, so sector 0 (10 coins) comes up one time
    // in three, while 292.5 (more balls) and 337.5 (200 coins) have one slot each.
    static const std::array<float, kLandings> a{22.5f,  22.5f,  22.5f,  22.5f,  22.5f,  22.5f,  67.5f,  67.5f,  112.5f,
                                                112.5f, 157.5f, 157.5f, 202.5f, 202.5f, 247.5f, 247.5f, 292.5f, 337.5f};
    return a;
}

std::optional<int> WheelTable::sectorOf(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input, so -30 becomes 330 here and 330 / 45 = 7.33 gives sector
    // 7.
    if (a < 0) a += 360.0f;
    if (a == 0) return 0;
    const float s = a / kSectorDegrees;
    if (s == std::floor(s)) return std::nullopt;
    return static_cast<int>(s);
}

}  // namespace nv
