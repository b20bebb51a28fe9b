/*
 * Supplies the outline and glow colour lists, returned by value so a caller can change its copy
 * freely. The first eight entries of both follow the same hue order, so one index picks a matching
 * pair; reorder them together.
 */
#include "scenes/palette.hpp"

namespace nv::palette {

std::vector<Color> startColors() { return {kCyan, kLime, kYellow, kOrange, kRed, kPink, kViolet, kBlue}; }

std::vector<Color> glowColors() {
    // The glow is a slightly deeper shade of each band so the outline stays the brightest edge.
    std::vector<Color> c = {Color::hex(0x22d8ff), Color::hex(0x8cf03a), Color::hex(0xffd92e), Color::hex(0xff8a24),
                            Color::hex(0xff2e52), Color::hex(0xff45c8), Color::hex(0xa058ff), Color::hex(0x3f7dff)};
    // These land at indices 8 to 23. The last eight repeat the outline colours, so index 18 equals
    // kYellow.
    const Color sparks[16] = {Color::hex(0x7dfcff), Color::hex(0xc2ff6b), Color::hex(0xfff07a), Color::hex(0xffb866),
                              Color::hex(0xff7a8f), Color::hex(0xff8ae6), Color::hex(0xc79bff), Color::hex(0x86b2ff),
                              Color::hex(0x2ef2ff), Color::hex(0x9dff3a), Color::hex(0xffe83a), Color::hex(0xff9a2e),
                              Color::hex(0xff3b5c), Color::hex(0xff4fd8), Color::hex(0xa45bff), Color::hex(0x4a8cff)};
    c.insert(c.end(), std::begin(sparks), std::end(sparks));
    return c;
}

}  // namespace nv::palette
