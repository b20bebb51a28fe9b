/*
 * Builds the row of power-up buttons along the bottom of the canvas, then the take-back button
 * with its badge. Both builders share the same helpers, so a button from either one carries a
 * "price" and a "count" child. The finished nodes are handed to the game controller, the camera
 * fitting, the power-up script and the in-game script, which hold them from then on. The
 * controller and the templates node in the parts must be set before the bar is built.
 */
#include <string>

#include "engine/core/rect_transform.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/particle_system.hpp"
#include "engine/gfx/sprites.hpp"
#include "engine/gfx/text.hpp"
#include "field/power_up_button.hpp"
#include "field/power_up_script.hpp"
#include "game/game_controller.hpp"
#include "game/set_camera.hpp"
#include "scenes/game_scene_parts.hpp"
#include "scenes/palette.hpp"
#include "scenes/translations.hpp"
#include "scenes/ui_kit.hpp"
#include "screens/in_game_script.hpp"

namespace nv {

namespace {

constexpr Vec2 kBottom{0.5f, 0.0f};
constexpr int kMoreBallsPlus = 10;  // the ten little balls that fly to the main ball are the ten it adds

Image* art(Node* parent, const char* name, Vec2 size, Vec2 pos, const char* sprite, Color c) {
    Image* img = ui::image(ui::rect(parent, name, size, pos), sprite, c);
    img->raycastTarget = false;  // only the button's own panel takes touches
    return img;
}

// The price or the stock under a power-up: a dark pill with a coin and the price, or "x" and the count.
void priceAndCount(Node* button, Vec2 at, Vec2 pill, float font) {
    // Sizes follow the pill: at 140 x 52 the coin is 33.8 wide and sits at x -37.8, while the
    // value is 81.2 wide around x 18.2.
    Node* price = ui::rect(button, "price", pill, at);
    art(price, "pill", pill, {}, "pill", palette::kNightDeep);
    const float coin = pill.y * 0.65f;
    art(price, "coin", {coin, coin}, {-pill.x * 0.27f, 0}, "coin", palette::kGold);
    ui::label(ui::rect(price, "value", {pill.x * 0.58f, pill.y * 0.85f}, {pill.x * 0.13f, 0}), "0", font,
              palette::kText)
        ->raycastTarget = false;
    // The stock takes the same spot as the price, so it starts hidden; showing both would print
    // one over the other.
    Node* count = ui::rect(button, "count", pill, at);
    ui::label(count, "x0", font * 1.15f, palette::kText)->raycastTarget = false;
    count->setActive(false);
}

// The name labels the node and the kind picks the power-up, so two slots may share a kind.
struct Slot {
    const char* name;
    PowerUp kind;
    const char* icon;
    Color color;
};

Node* powerUpButton(Node* bar, const Slot& slot, float x) {
    Node* b = ui::rect(bar, slot.name, {184, 196}, {x, 0});
    ui::image(b, "panel", palette::kPanel);
    art(b, "edge", {184, 196}, {}, "panel_outline", palette::kPanelEdge);
    // The ring shares the icon's centre, raised by 30 to leave the lower part of the panel to the
    // price. It starts hidden.
    Node* ring = ui::rect(b, "glowRing", {190, 190}, {0, 30});
    art(ring, "halo", {170, 170}, {}, "glow_disc", slot.color.withAlpha(0.18f));
    art(ring, "ring", {150, 150}, {}, "ring_thin", slot.color);
    ring->setActive(false);
    art(b, "icon", {96, 96}, {0, 30}, slot.icon, slot.color);
    priceAndCount(b, {0, -58}, {140, 52}, 30);
    b->addComponent<Button>();
    PowerUpButton::addTo(b, slot.kind, slot.kind == PowerUp::moreBalls ? kMoreBallsPlus : 0);
    return b;
}

// The swap's fire: a short burst of embers in the brick's cell, in the cell's units (a brick is 0.58).
Node* fireTemplate(Node* templates) {
    Node* fire = templates->createChild("fireBall");
    auto* ps = fire->addComponent<ParticleSystem>();
    ps->duration = 0.5f;
    ps->startLifetime = {0.3f, 0.7f};
    ps->startSpeed = {0.3f, 1.1f};
    ps->startSize = {0.08f, 0.2f};
    ps->rateOverTime = 40;
    // 24 embers at once, then 40 a second for 0.5 s, add about 20 more; the last can live 0.7 s
    // past the end of emission.
    ps->bursts = {{0.0f, 24}};
    ps->shapeRadius = 0.2f;
    ps->gravityModifier = -0.05f;  // embers rise
    ps->sizeAtEnd = 0.3f;
    ps->colorOverLifetimeEnabled = true;
    // Alpha falls from 1 to 0 over an ember's life, so it has faded out by the time it is removed.
    ps->colorOverLifetime = Gradient({{palette::kYellow, 0.0f}, {palette::kOrange, 0.4f}, {palette::kBomb, 1.0f}},
                                     {{1.0f, 0.0f}, {0.0f, 1.0f}});
    ps->sprite = Sprites::named("glow_disc");
    ps->sortingOrder = layer_order::kEffect;
    return fire;
}

}  // namespace

void buildPowerUpBar(Node* canvas, GameSceneParts& parts, setCamera* fit, float y) {
    GameController* gc = parts.controller;
    Node* bar = ui::rect(canvas, "Powerups", {1040, 210}, {0, y}, kBottom);
    fit->powerUps = bar;
    const Slot slots[5] = {{"alttanSil", PowerUp::alttanSil, "clear_row", palette::kRed},
                           {"alttanSil2", PowerUp::alttanSil, "clear_row", palette::kRed},
                           {"patlayanTop", PowerUp::patlayanTop, "bomb", palette::kOrange},
                           {"sekenTop", PowerUp::sekenTop, "bounce", palette::kCyan},
                           {"moreBalls", PowerUp::moreBalls, "more_balls", palette::kLime}};
    // Filled in the order of the slots and read back by index below, so reordering the slots means
    // changing those indices too.
    Node* made[5] = {};
    // Buttons 184 wide at a pitch of 208 leave gaps of 24. Centres run from -416 to 416, so the
    // outer edges reach 508 of the bar's 520 on either side.
    for (int i = 0; i < 5; ++i) made[i] = powerUpButton(bar, slots[i], -416.0f + 208.0f * static_cast<float>(i));
    bar->setActive(false);
    gc->Powerups = bar;

    // The bar's controller stays on while the panel hides in flight: its swaps and little balls run on.
    auto* script = canvas->addComponent<powerUpScript>();
    script->alttanSil = {made[0], made[1]};
    script->patlayanTop = made[2];
    script->sekenTop = made[3];
    script->moreBalls = made[4];
    // The inactive holder keeps the little ball out of sight while the ball itself stays active,
    // so a copy under an active parent shows at once.
    Node* holder = ui::rect(canvas, "powerUpTemplates", {10, 10});
    holder->setActive(false);
    Node* little = ui::rect(holder, "fakeBallForMoreBalls", {40, 40});
    art(little, "disc", {40, 40}, {}, "disc", Color::hex(0xeafcff));
    script->fakeBallForMoreBalls = little;
    // The fire goes under the shared templates, not this holder, because it is sized in field
    // cells and not in canvas units.
    script->fireBall = fireTemplate(parts.templates);
}

void buildTakeBack(Node* buttons, Node* canvas, GameController* gc, InGameScript* igs) {
    Button* takeBack = ui::iconButton(buttons, "geriAlButton", "rewind", 96, {440, 0}, {0.5f, 0.5f});
    // The pill stands to the left: it ends at -58, 10 short of the 96-wide button's edge at -48.
    priceAndCount(takeBack->node(), {-118, 0}, {120, 46}, 26);
    PowerUpButton::addTo(takeBack->node(), PowerUp::geriAl);
    gc->geriAlButton = takeBack;

    Node* badge = ui::rect(canvas, "rewind", {340, 90}, {0, 800}, kBottom);
    art(badge, "pill", {340, 90}, {}, "pill", palette::kBlue);
    art(badge, "icon", {56, 56}, {-120, 0}, "rewind", palette::kText);
    ui::word(ui::rect(badge, "text", {240, 80}, {30, 0}), "TAKE BACK", 38, palette::kText);
    badge->setActive(false);
    igs->rewindGO = badge;
}

}  // namespace nv
