/*
 * Serves the fixed table of ball skins and looks up a skin by its number. The table is built on
 * the first call and shared by reference afterwards. A skin's number is its row, nine rows to a
 * page, so row 9 opens page 1 and moving a row changes what its number shows.
 */
#include "economy/ball_skins.hpp"

namespace nv {

namespace {
using P = BallSkin::Pattern;
constexpr Color hex(unsigned v) { return Color::hex(v); }
}  // namespace

const std::array<BallSkin, BallSkins::kCount>& BallSkins::all() {
    // The array accepts fewer rows than kCount without an error and leaves the rest at defaults,
    // so a further page needs nine rows here as well as a higher kPages.
    static const std::array<BallSkin, kCount> skins{{
        // Page 0: plain neon colours.
        {hex(0xeafcff), {}, P::Solid},
        {hex(0x2ef2ff), {}, P::Solid},
        {hex(0xff3b5c), {}, P::Solid},
        {hex(0x9dff3a), {}, P::Solid},
        {hex(0xffc53d), {}, P::Solid},
        {hex(0xff4fd8), {}, P::Solid},
        {hex(0xa45bff), {}, P::Solid},
        {hex(0xff9a2e), {}, P::Solid},
        {hex(0x4a8cff), {}, P::Solid},
        // Page 1: a bright core in a coloured shell.
        {hex(0x2ef2ff), hex(0xffffff), P::Core},
        {hex(0xff3b5c), hex(0xffe83a), P::Core},
        {hex(0x3ddc84), hex(0x0b1030), P::Core},
        {hex(0xa45bff), hex(0x2ef2ff), P::Core},
        {hex(0xffc53d), hex(0xff3b5c), P::Core},
        {hex(0xff4fd8), hex(0xffffff), P::Core},
        {hex(0x4a8cff), hex(0x9dff3a), P::Core},
        {hex(0xff9a2e), hex(0x5a1d00), P::Core},
        {hex(0xeafcff), hex(0xa45bff), P::Core},
        // Page 2: a ringed ball.
        {hex(0x0b1030), hex(0x2ef2ff), P::Ring},
        {hex(0x0b1030), hex(0xff4fd8), P::Ring},
        {hex(0xffe83a), hex(0xff3b5c), P::Ring},
        {hex(0xeafcff), hex(0x3ddc84), P::Ring},
        {hex(0xff3b5c), hex(0xffffff), P::Ring},
        {hex(0x9dff3a), hex(0x4a8cff), P::Ring},
        {hex(0xa45bff), hex(0xffc53d), P::Ring},
        {hex(0x2ef2ff), hex(0xff9a2e), P::Ring},
        {hex(0x0b1030), hex(0xffc53d), P::Ring},
    }};
    return skins;
}

const BallSkin& BallSkins::of(int skin) {
    // A number outside 0 to 26 gives skin 0, so 27 or -1 still yields a valid reference.
    if (skin < 0 || skin >= kCount) skin = 0;
    return all()[static_cast<size_t>(skin)];
}

}  // namespace nv
