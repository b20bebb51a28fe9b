#pragma once
// The game's colours: night-blue background and panels, neon health bands, gold.
#include <vector>

#include "engine/core/math_types.hpp"

namespace nv::palette {

constexpr Color kNight = Color::hex(0x0b1030);
constexpr Color kNightDeep = Color::hex(0x05060f);
constexpr Color kPanel = Color::hex(0x141a44);
/// The band above the field: opaque, so rows sliding in from above come out from under it.
constexpr Color kTopBand = Color::hex(0x0f1438);
constexpr Color kPanelEdge = Color::hex(0x3a4aa8);
constexpr Color kFieldLine = Color::hex(0x3c6cff);
constexpr Color kText = Color::hex(0xf2f4ff);
constexpr Color kTextDim = Color::hex(0x9aa6d8);
constexpr Color kGold = Color::hex(0xffc53d);
constexpr Color kCyan = Color::hex(0x2ef2ff);
constexpr Color kLime = Color::hex(0x9dff3a);
constexpr Color kGreen = Color::hex(0x3ddc84);
constexpr Color kYellow = Color::hex(0xffe83a);
constexpr Color kOrange = Color::hex(0xff9a2e);
constexpr Color kRed = Color::hex(0xff3b5c);
constexpr Color kPink = Color::hex(0xff4fd8);
constexpr Color kViolet = Color::hex(0xa45bff);
constexpr Color kBlue = Color::hex(0x4a8cff);
constexpr Color kBomb = Color::hex(0xff5a36);      ///< the exploding brick's own outline
constexpr Color kBombFill = Color::hex(0x3a140c);  ///< its ember-dark face

/// Outline colours of the health bands, low to high.
std::vector<Color> startColors();
/// Glow colours: the eight bands, then sixteen more hues for the break sparks.
std::vector<Color> glowColors();

}  // namespace nv::palette
