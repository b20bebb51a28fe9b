/*
 * Builds the ball shop, hidden: pages of nine skin cards, a roll button, page dots and two arrows.
 * Card and roll presses go to marketScript, page changes to BallMarketFunctions, which sits on the
 * screen node; the two are linked in both directions. The callbacks hold Handles and look them up
 * at each press, so a press that finds its component gone does nothing. The shop and kit.stack are
 * used directly while building and must not be null.
 */
#include <string>

#include "economy/ball_market_functions.hpp"
#include "economy/ball_skins.hpp"
#include "economy/market_script.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/text.hpp"
#include "scenes/economy_screens.hpp"
#include "scenes/palette.hpp"
#include "scenes/screen_builders.hpp"
#include "scenes/ui_kit.hpp"
#include "screens/ui_elements.hpp"

namespace nv {

namespace {

constexpr Vec2 kCard{240, 284};
// Steps run from centre to centre: 300 leaves 60 between cards 240 wide, and 340 leaves 56 between
// rows 284 high.
constexpr float kColumnStep = 300;
constexpr float kRowStep = 340;

// An image that takes no touches, since the frame and the edge lie over a card and could otherwise
// catch presses meant for its button.
Image* pic(Node* parent, const std::string& name, const char* sprite, Vec2 size, Vec2 pos, Color c) {
    Image* i = ui::image(ui::rect(parent, name, size, pos), sprite, c);
    i->raycastTarget = false;
    return i;
}

// A skin's card: children 0 the ball, 1 the locked mark, 2 the status, 3 the lit frame.
Node* skinCard(Node* row, int skin, float x, marketScript* shop, const ScreenKit& kit) {
    Node* card = ui::rect(row, std::to_string(skin), kCard, {x, 0});
    auto* face = ui::image(card, "panel", Color::hex(0x1b2258));
    // The ball has to be the first child made, because the card's parts are known by their index.
    // The background is on the card's own node and so takes no index.
    Node* ball = drawSkinIcon(card, BallSkins::of(skin), 104);
    RectTransform::of(ball)->setAnchoredPosition({0, 38});
    Node* mark = ui::rect(card, "locked", {104, 104}, {0, 38});
    ui::image(mark, "ring_thin", palette::kPanelEdge)->raycastTarget = false;
    ui::label(ui::rect(mark, "q", {104, 104}), "?", 52, palette::kPanelEdge);
    ui::label(ui::rect(card, "status", {220, 44}, {0, -92}), "LOCKED", 28, palette::kTextDim);
    // 12 larger than the card both ways, so it stands out 6 units on each side.
    pic(card, "frame", "panel_outline", {kCard.x + 12, kCard.y + 12}, {}, palette::kCyan);
    // Made last, as child 4, so that indexes 0 to 3 keep their meaning.
    pic(card, "edge", "panel_outline", kCard, {}, palette::kPanelEdge.withAlpha(0.7f));
    auto* b = card->addComponent<Button>();
    b->targetGraphic = face;
    Handle<marketScript> market(shop);
    b->onClick.add([market, skin] {
        if (marketScript* m = market.get()) m->chooseBall(skin);
    });
    ui::clicks(b, kit.clicks);
    return card;
}

}  // namespace

Node* buildBallMarket(const ScreenKit& kit, marketScript* shop) {
    constexpr Vec2 kSize{1000, 1700};
    Node* screen = ui::screenPanel(kit.canvas, "MoreBalls", kSize, {0, -40});
    ui::label(ui::rect(screen, "title", {600, 90}, {0, 760}), "BALLS", 64, palette::kCyan);
    auto* carousel = screen->addComponent<BallMarketFunctions>();
    carousel->pageText =
        ui::label(ui::rect(screen, "pageText", {860, 44}, {0, 690}), "", 28, palette::kTextDim, FontStyle::Regular);
    Node* pages = ui::rect(screen, "Pages", {900, 1020}, {0, 150});
    // Sized before the loops, which assign by index. The highest index is (kPages - 1) * kPerPage
    // + 8, and it must stay below kCount.
    shop->ballsImage.resize(BallSkins::kCount);
    for (int p = 0; p < BallSkins::kPages; ++p) {
        // The pages lie one over the other at the same spot; moving between them is the carousel's
        // part.
        Node* page = ui::rect(pages, "page" + std::to_string(p), {900, 1020});
        for (int r = 0; r < 3; ++r) {
            // Rows 0, 1 and 2 sit at y 340, 0 and -340, so skin numbers run from the top down, and
            // from left to right within a row.
            Node* row = ui::rect(page, "row" + std::to_string(r), {900, kCard.y}, {0, kRowStep - kRowStep * r});
            for (int c = 0; c < 3; ++c) {
                const int skin = p * BallSkins::kPerPage + r * 3 + c;
                shop->ballsImage[static_cast<size_t>(skin)] =
                    skinCard(row, skin, -kColumnStep + kColumnStep * c, shop, kit);
            }
        }
    }
    carousel->Pages = pages;
    carousel->MarketScript = shop;
    shop->ballMarketFunctions = carousel;
    Handle<BallMarketFunctions> pagesHandle(carousel);
    Handle<marketScript> market(shop);

    Button* roll = ui::pillButton(screen, "RollButton", "ROLL FOR A BALL", {600, 128}, {0, -480}, palette::kViolet);
    roll->onClick.add([market] {
        if (marketScript* m = market.get()) m->startRoll();
    });
    carousel->RollButton = roll;
    Node* cost = ui::rect(screen, "cost", {400, 56}, {0, -580});
    pic(cost, "coin", "coin", {48, 48}, {-120, 0}, Color::white());
    carousel->costText = ui::label(ui::rect(cost, "text", {260, 56}, {40, 0}), "100 a roll", 32, palette::kText,
                                   FontStyle::Regular, HAlign::Left);
    Button* coins = ui::pillButton(screen, "getCoins", "+ GET COINS", {600, 96}, {0, -680}, Color::hex(0x26307a));
    Handle<UIElements> stack(kit.stack);
    coins->onClick.add([stack] {
        if (UIElements* s = stack.get()) s->OpenGetCoinScreen();
    });

    Node* dots = ui::rect(screen, "pageDots", {300, 60}, {0, -780});
    for (int i = 0; i < 3; ++i) {
        // The dots sit at x -80, 0 and 80, and each passes its own number to indexeKaydir. The
        // first starts in cyan, the others in the dim colour.
        Node* d = ui::rect(dots, "dot" + std::to_string(i), {44, 44}, {-80.0f + 80.0f * i, 0});
        auto* img = ui::image(d, "disc", i == 0 ? palette::kCyan : palette::kPanelEdge);
        auto* b = d->addComponent<Button>();
        b->targetGraphic = img;
        b->onClick.add([pagesHandle, i] {
            if (BallMarketFunctions* f = pagesHandle.get()) f->indexeKaydir(i);
        });
        carousel->categori_Buttons[static_cast<size_t>(i)] = b;
        ui::clicks(b, kit.clicks);
    }
    // The arrow sprite points up.
    Button* prev = ui::iconButton(screen, "previous", "arrow", 72, {-462, 150}, {0.5f, 0.5f});
    // A positive turn is counter-clockwise: 90 points the arrow left, and the -90 below points the
    // other one right.
    prev->node()->find("icon")->setLocalRotation(90);
    prev->onClick.add([pagesHandle] {
        if (BallMarketFunctions* f = pagesHandle.get()) f->geriKaydir();
    });
    Button* next = ui::iconButton(screen, "next", "arrow", 72, {462, 150}, {0.5f, 0.5f});
    next->node()->find("icon")->setLocalRotation(-90);
    next->onClick.add([pagesHandle] {
        if (BallMarketFunctions* f = pagesHandle.get()) f->ileriKaydir();
    });
    carousel->previousButton = prev;
    carousel->nextButton = next;
    // Cards and dots were connected to kit.clicks as they were made, so only these four are left.
    for (Button* b : {roll, coins, prev, next}) ui::clicks(b, kit.clicks);
    closesScreen(screenCloseButton(screen, kSize, kit), screen, kit);
    screen->setActive(false);
    kit.stack->BallMarket = screen;
    return screen;
}

}  // namespace nv
