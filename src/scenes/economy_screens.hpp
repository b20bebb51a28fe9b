#pragma once
// Builders of the economy's screens: the shop, the wheel, the mystery gift and
// the ball market, and the drawing of a ball skin.
#include <functional>

#include "engine/core/math_types.hpp"

namespace nv {

class Node;
class carkScript;
class marketScript;
struct BallSkin;
struct ScreenKit;

/// A skin drawn in interface units: halo, body, and its core or ring, filling a square of `size`.
Node* drawSkinIcon(Node* parent, const BallSkin& skin, float size);
/// The shop's coin grants fly the counter's icons; the shop lives on `kit.canvas` with its offers screen.
marketScript* buildShop(const ScreenKit& kit, Node* coinCounter);
/// The shop screen ("RubyMarket"), also the coin offer; `closed` runs after its close button.
Node* buildShopScreen(const ScreenKit& kit, marketScript* shop, std::function<void()> closed = {});
/// The ball market ("MoreBalls").
Node* buildBallMarket(const ScreenKit& kit, marketScript* shop);
/// The wheel of fortune ("CarkScreen"); `closed` runs after its close button.
Node* buildWheelScreen(const ScreenKit& kit, std::function<void()> closed = {});
/// The mystery gift ("GiftScreen"); `closed` runs after its close button.
Node* buildGiftScreen(const ScreenKit& kit, std::function<void()> closed = {});
/// The stars towards the next wheel spin, a bar and a count, at `pos` on `parent`; the wheel fills them.
Node* buildWheelStars(Node* parent, Vec2 pos, carkScript* cark);

}  // namespace nv
