#pragma once
// The mystery gift's eight prize kinds and the 36-entry list a box draws from.
#include <array>
#include <string>

namespace nv {

struct GiftPrize {
    int count;
    const char* key;    ///< the store key the prize raises
    const char* label;  ///< the text on the prize ("x5"), empty for a power-up
    const char* icon;   ///< the sprite shown in the box
};

struct GiftPrizes {
    static constexpr int kKinds = 8;
    static constexpr int kEntries = 36;

    static const std::array<GiftPrize, kKinds>& kinds();
    /// Thirteen 0s, nine 1s, four 0s, then 2, 2, 2, 3, 3, 3, 4, 5, 6, 7.
    static const std::array<int, kEntries>& list();
    /// The key text for `keys` keys left: "Select 3 Mystery Gift!".
    static std::string keyText(int keys);
};

}  // namespace nv
