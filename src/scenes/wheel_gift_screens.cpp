/*
 * Builds the wheel and mystery gift screens and the row showing the wheel's stars, and connects
 * them to carkScript and GiftScript. Both scripts sit on the canvas beside their screens and are
 * given pointers to the nodes they work with. Button presses go to the scripts through handles,
 * and the scripts open their screens by name through the screen stack. Both screens are returned
 * inactive and registered with the stack. buildWheelStars() needs an existing carkScript for its
 * row to be connected.
 */
#include <cmath>
#include <string>
#include <utility>

#include "economy/cark_script.hpp"
#include "economy/gift_prizes.hpp"
#include "economy/gift_script.hpp"
#include "economy/wheel_table.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/slider.hpp"
#include "engine/gfx/text.hpp"
#include "scenes/economy_screens.hpp"
#include "scenes/palette.hpp"
#include "scenes/screen_builders.hpp"
#include "scenes/ui_kit.hpp"
#include "screens/ui_elements.hpp"

namespace nv {

namespace {

constexpr float kDegrees = 3.14159265f / 180.0f;
// The face, sector lines, prizes, lights and pointer are all placed from this radius, so the wheel
// can be resized here; icons, texts and the hub keep their fixed sizes.
constexpr float kWheelRadius = 380;

// A decorative picture: it takes no presses, so it never blocks a button beneath it.
Image* pic(Node* parent, const std::string& name, const char* sprite, Vec2 size, Vec2 pos, Color c) {
    Image* i = ui::image(ui::rect(parent, name, size, pos), sprite, c);
    i->raycastTarget = false;
    return i;
}

Text* text(Node* parent, const std::string& name, const std::string& s, float size, Vec2 box, Vec2 pos, Color c,
           FontStyle style = FontStyle::Bold) {
    return ui::label(ui::rect(parent, name, box, pos), s, size, c, style);
}

// The icon is a sprite name, and buildWheel() also compares it with "coin" to choose the text
// under the prize.
struct PrizeLook {
    const char* icon;
    Color color;
};
// The look of each sector's prize, in sector order.
constexpr PrizeLook kSectorLooks[WheelTable::kSectors] = {
    {"coin", Color::white()}, {"bounce", palette::kCyan},   {"coin", Color::white()},       {"bomb", palette::kBomb},
    {"coin", Color::white()}, {"clear_row", palette::kRed}, {"more_balls", palette::kLime}, {"coin", Color::white()},
};
// Colour k belongs to the line at the start of sector k, counted clockwise from the top.
constexpr Color kSectorEdges[WheelTable::kSectors] = {palette::kPink,   palette::kOrange, palette::kGold,
                                                      palette::kLime,   palette::kCyan,   palette::kBlue,
                                                      palette::kViolet, palette::kRed};

// A point on the wheel `degrees` clockwise from its top.
Vec2 onWheel(float degrees, float radius) {
    // Sine gives x and cosine gives y because the angle starts at the top: 0 degrees is (0,
    // radius) and 90 degrees is (radius, 0).
    return {std::sin(degrees * kDegrees) * radius, std::cos(degrees * kDegrees) * radius};
}

// Splits the wheel into a turning part and a fixed part. The rim, face, lines, prizes and lights
// are under "wheel" and turn with it; the glow, hub and pointer are under the holder and stay
// still.
Node* buildWheel(Node* parent, carkScript* cark) {
    Node* holder = ui::rect(parent, "wheelHolder", {2 * kWheelRadius, 2 * kWheelRadius}, {0, 190});
    pic(holder, "glow", "glow_disc", {2.5f * kWheelRadius, 2.5f * kWheelRadius}, {}, palette::kGold.withAlpha(0.18f));
    Node* wheel = ui::rect(holder, "wheel", {2 * kWheelRadius, 2 * kWheelRadius});
    // The rim is a gold disc just larger than the dark face: a crisp edge at any size.
    pic(wheel, "rim", "disc", {2 * kWheelRadius + 30, 2 * kWheelRadius + 30}, {}, palette::kGold);
    pic(wheel, "face", "disc", {2 * kWheelRadius, 2 * kWheelRadius}, {}, Color::hex(0x121846));
    // Sector k lies clockwise from the top, so resting at the sector's angle (turned counter-clockwise) brings it
    // under the pointer.
    for (int k = 0; k < WheelTable::kSectors; ++k) {
        // Eight sectors of 45 degrees fill the circle. The line is 0.96 of the radius long and
        // centred at 0.48 of it, so it runs from the wheel's centre to just inside the rim.
        const float edge = 45.0f * static_cast<float>(k);
        Node* line =
            ui::rect(wheel, "edge" + std::to_string(k), {6, kWheelRadius * 0.96f}, onWheel(edge, kWheelRadius * 0.48f));
        ui::image(line, "white", kSectorEdges[k].withAlpha(0.9f))->raycastTarget = false;
        // Positive rotation is counter-clockwise while sector angles run clockwise, hence the
        // minus sign.
        line->setLocalRotation(-edge);
    }
    Node* prizes = ui::rect(wheel, "prizes", {2 * kWheelRadius, 2 * kWheelRadius});
    for (int k = 0; k < WheelTable::kSectors; ++k) {
        // Half a sector past its starting edge: sector 2 begins at 90 degrees and its prize sits
        // at 112.5.
        const float mid = 45.0f * static_cast<float>(k) + 22.5f;
        // The count comes from WheelTable and the icon from kSectorLooks under the same index, so
        // a change of order in one must be made in the other.
        const WheelPrize& prize = WheelTable::prizes()[static_cast<size_t>(k)];
        Node* p = ui::rect(prizes, "prize" + std::to_string(k), {150, 150}, onWheel(mid, kWheelRadius * 0.64f));
        p->setLocalRotation(-mid);
        const PrizeLook& look = kSectorLooks[k];
        pic(p, "icon", look.icon, {70, 70}, {0, 24}, look.color);
        // Coin sectors show the amount from the table; the others read "x1" whatever their count.
        const std::string count = std::string(look.icon) == "coin" ? std::to_string(prize.count) : "x1";
        text(p, "count", count, 38, {150, 50}, {0, -40}, palette::kText);
    }
    // Rim lights and the rim.
    for (int i = 0; i < 16; ++i)
        pic(wheel, "light" + std::to_string(i), "disc", {18, 18}, onWheel(11.25f + 22.5f * i, kWheelRadius + 2),
            palette::kText);
    // Made after the wheel and outside it, so the hub covers the inner ends of the lines and its
    // word stays upright during a spin.
    pic(holder, "hub", "disc", {150, 150}, {}, palette::kPanel);
    pic(holder, "hubRing", "ring_thin", {150, 150}, {}, palette::kGold);
    text(holder, "hubText", "SPIN", 34, {140, 50}, {}, palette::kGold);
    Node* pointer = ui::rect(holder, "pointer", {80, 80}, {0, kWheelRadius + 20});
    ui::image(pointer, "arrow", palette::kText)->raycastTarget = false;
    pointer->setLocalRotation(180);  // the arrow sprite points up
    // The script gets the turning node and the parent of the prizes, whose children are in sector
    // order.
    cark->wheel = wheel;
    cark->odullerinParenti = prizes;
    return wheel;
}

}  // namespace

Node* buildWheelScreen(const ScreenKit& kit, std::function<void()> closed) {
    constexpr Vec2 kSize{960, 1480};
    Node* screen = ui::screenPanel(kit.canvas, "CarkScreen", kSize, {0, -40});
    if (auto* edge = screen->find("edge")->getComponent<Image>()) edge->color = palette::kGold;
    text(screen, "title", "WHEEL OF FORTUNE", 60, {880, 90}, {0, 630}, palette::kGold);
    // Beside the screen, on the canvas: a spin pays even when the screen is closed mid-turn, and the wheel can
    // open itself while the screen is hidden.
    auto* cark = kit.canvas->addComponent<carkScript>();
    // The component has to exist already, since buildWheel() stores the wheel and its prizes in
    // it.
    buildWheel(screen, cark);
    pic(screen, "starIcon", "star", {44, 44}, {-200, -290}, palette::kGold);
    cark->starText = text(screen, "stars", "", 34, {360, 50}, {10, -290}, palette::kGold, FontStyle::Regular);
    // The button handlers capture this handle and check it on each press, so they do nothing once
    // the script is gone.
    Handle<carkScript> wheel(cark);

    Button* spin = ui::pillButton(screen, "spinButton", "SPIN", {340, 112}, {0, -420}, palette::kGold);
    spin->onClick.add([wheel] {
        if (carkScript* c = wheel.get()) c->spintheWheel();
    });
    // Takes the same place and size as the spin button, so the two are alternatives and should not
    // be visible together. The script receives both.
    Button* again = ui::pillButton(screen, "oneMoreChance", "FREE SPIN", {340, 112}, {0, -420}, palette::kOrange);
    text(again->node(), "hint", "watch a video", 24, {340, 34}, {0, -30}, palette::kText, FontStyle::Regular);
    // Moves the caption up by 14 so that the hint, 30 below the centre, fits under it in the same
    // pill.
    RectTransform::of(again->node()->find("caption"))->setAnchoredPosition({0, 14});
    again->onClick.add([wheel] {
        if (carkScript* c = wheel.get()) c->spintheWheel_Ad();
    });
    cark->spinButton = spin;
    cark->oneMoreChanceButton = again;
    cark->cooldownText = text(screen, "cooldown", "", 30, {800, 46}, {0, -540}, palette::kTextDim, FontStyle::Regular);
    Button* close = screenCloseButton(screen, kSize, kit);
    cark->closeButton = close;
    closesScreen(close, screen, kit, std::move(closed));
    for (Button* b : {spin, again}) ui::clicks(b, kit.clicks);
    cark->CarkScreen = screen;
    Handle<UIElements> stack(kit.stack);
    // The name passed to openScreen() is the one this screen's node was given. The stack is held
    // by handle too, so the call does nothing if it no longer exists.
    cark->showScreen = [stack] {
        if (UIElements* s = stack.get()) s->openScreen("CarkScreen");
    };
    // Hidden once everything is built; the script on the canvas is not affected by this.
    screen->setActive(false);
    kit.stack->CarkScreen = screen;
    return screen;
}

Node* buildWheelStars(Node* parent, Vec2 pos, carkScript* cark) {
    Node* row = ui::rect(parent, "wheelStars", {620, 60}, pos);
    // A clear gap on both sides of the bar, so the word never runs into it.
    text(row, "word", "WHEEL", 30, {140, 44}, {-240, 0}, palette::kOrange);
    // The word's box ends at -170, the bar runs from -145 to 125 and the star starts at 152,
    // leaving gaps of 25 and 27. Widening one part means moving its neighbours.
    Slider* bar = ui::progressBar(row, "bar", {270, 30}, {-10, 0}, palette::kGold);
    pic(row, "star", "star", {46, 46}, {175, 0}, palette::kGold);
    Text* count = text(row, "count", "0x", 32, {110, 44}, {250, 0}, palette::kGold);
    // The bar and its count are appended together, so equal indexes in the two lists belong to the
    // same row, and several rows can be added. Without a script the row stays as built, with an
    // empty bar and "0x".
    if (cark) {
        cark->carkProgressBars.emplace_back(bar);
        cark->carkStarTexts.emplace_back(count);
    }
    return row;
}

Node* buildGiftScreen(const ScreenKit& kit, std::function<void()> closed) {
    constexpr Vec2 kSize{960, 1300};
    Node* screen = ui::screenPanel(kit.canvas, "GiftScreen", kSize, {0, -40});
    if (auto* edge = screen->find("edge")->getComponent<Image>()) edge->color = palette::kGreen;
    text(screen, "title", "MYSTERY GIFT", 60, {880, 90}, {0, 550}, palette::kGreen);
    // On the canvas, so the game can hand out a visit while the screen is hidden.
    auto* gift = kit.canvas->addComponent<GiftScript>();
    gift->countText =
        text(screen, "keys", GiftPrizes::keyText(GiftScript::kKeys), 38, {800, 56}, {0, 450}, palette::kText);
    // Left empty here; the script gets it as the parent for the boxes.
    Node* boxes = ui::rect(screen, "boxes", {840, 900}, {0, 0});
    gift->buttonsParent = boxes;

    // Only this parent is inactive. The box and prize templates stay active in themselves, so the
    // parent alone keeps them out of sight.
    Node* templates = screen->createChild("templates");
    templates->setActive(false);
    // A box: rays (child 0), base (child 1), lid (child 2).
    Node* box = ui::rect(templates, "giftBox", {230, 250});
    // This panel is what catches a press on the box, as the pictures over it are not raycast
    // targets.
    ui::image(box, "panel", Color::hex(0x1b2258));
    pic(box, "rays", "glow_disc", {300, 300}, {}, palette::kGold.withAlpha(0.35f));
    pic(box, "base", "gift", {150, 150}, {0, -10}, palette::kGreen);
    pic(box, "lid", "pill", {170, 34}, {0, 66}, palette::kPink);
    // Hides the rays by their index, so a picture added before them would be hidden in their
    // place.
    box->child(0)->setActive(false);
    box->addComponent<Button>();
    gift->giftBox = box;
    for (int k = 0; k < GiftPrizes::kKinds; ++k) {
        const GiftPrize& p = GiftPrizes::kinds()[static_cast<size_t>(k)];
        Node* t = ui::rect(templates, "prize" + std::to_string(k), {200, 200});
        // White leaves the sprite's own colours unchanged and is kept for icons not named below.
        Color c = Color::white();
        if (std::string(p.icon) == "bomb") c = palette::kBomb;
        if (std::string(p.icon) == "bounce") c = palette::kCyan;
        if (std::string(p.icon) == "more_balls") c = palette::kLime;
        if (std::string(p.icon) == "clear_row") c = palette::kRed;
        pic(t, "icon", p.icon, {100, 100}, {0, 20}, c);
        // A prize kind with an empty label is shown as "x1".
        text(t, "label", p.label[0] ? p.label : "x1", 40, {200, 56}, {0, -60}, palette::kText);
        // Template k stands for kind k of GiftPrizes, so the index alone links a prize to its
        // picture.
        gift->possibleGifts[static_cast<size_t>(k)] = t;
    }

    Button* offer = ui::pillButton(screen, "OpenAgainButton", "3 MORE KEYS", {520, 112}, {0, -500}, palette::kOrange);
    offer->onClick.add([g = Handle<GiftScript>(gift)] {
        if (GiftScript* s = g.get()) s->showGiveThreeMoreChangeAd();
    });
    // The offer starts hidden, and the script gets its node so that it can be shown later.
    offer->node()->setActive(false);
    gift->OpenAgainButton = offer->node();
    Handle<UIElements> stack(kit.stack);
    gift->showScreen = [stack] {
        if (UIElements* s = stack.get()) s->openScreen("GiftScreen");
    };
    closesScreen(screenCloseButton(screen, kSize, kit), screen, kit, std::move(closed));
    screen->setActive(false);
    kit.stack->GiftScreen = screen;
    return screen;
}

}  // namespace nv
