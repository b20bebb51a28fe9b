/*
 * Builds the shop: its logic component on the canvas, and the screen whose buttons call that
 * component; it also draws ball skins from stacked discs. buildShop comes first, as
 * buildShopScreen needs the marketScript it returns and stores the two starter cards in it. A
 * press runs from a button's onClick through a handle to marketScript, which makes the grant. The
 * finished screen starts hidden and is registered with the kit's screen stack, which opens it
 * later.
 */
#include "scenes/economy_screens.hpp"

#include <cmath>
#include <string>
#include <utility>

#include "economy/ball_market_functions.hpp"
#include "economy/ball_skins.hpp"
#include "economy/cark_script.hpp"
#include "economy/countdown_script.hpp"
#include "economy/gift_prizes.hpp"
#include "economy/gift_script.hpp"
#include "economy/market_script.hpp"
#include "economy/wheel_table.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/audio_clips.hpp"
#include "engine/gfx/audio_source.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/text.hpp"
#include "scenes/palette.hpp"
#include "scenes/screen_builders.hpp"
#include "scenes/ui_kit.hpp"
#include "screens/ui_elements.hpp"
#include "services/pref_keys.hpp"

namespace nv {

namespace {

constexpr float kPi = 3.14159265f;
constexpr Color kCard = Color::hex(0x1b2258);
constexpr Color kIconBox = Color::hex(0x0f1436);

// Gives the picture a node of its own and takes it out of pointer hits, so decoration laid over a
// button does not swallow the press.
Image* pic(Node* parent, const std::string& name, const char* sprite, Vec2 size, Vec2 pos, Color c) {
    Image* i = ui::image(ui::rect(parent, name, size, pos), sprite, c);
    i->raycastTarget = false;
    return i;
}

Text* text(Node* parent, const std::string& name, const std::string& s, float size, Vec2 box, Vec2 pos, Color c,
           HAlign h = HAlign::Center, FontStyle style = FontStyle::Bold) {
    return ui::label(ui::rect(parent, name, box, pos), s, size, c, style, h);
}

// A stock icon in its small dark box, with the count under it.
void stockIcon(Node* parent, const char* icon, Color c, const std::string& count, Vec2 pos) {
    // The count hangs on the parent, not on the box, so its offset is measured from the box's
    // centre: with the row at y -40 the box ends at -86, and the count, centred at -112 and 40
    // high, begins at -92.
    Node* box = ui::rect(parent, std::string("stock_") + icon, {92, 92}, pos);
    ui::image(box, "panel", kIconBox)->raycastTarget = false;
    pic(box, "edge", "panel_outline", {92, 92}, {}, palette::kPanelEdge);
    pic(box, "icon", icon, {58, 58}, {}, c);
    text(parent, std::string("count_") + icon, count, 30, {120, 40}, {pos.x, pos.y - 72}, palette::kText);
}

struct StockLook {
    const char* icon;
    Color color;
};
// buildShop relies on this order: its icon list is the coin followed by these four, and it takes
// their colours from here by index. Reordering one list without the other gives icons the wrong
// colours.
constexpr StockLook kStocks[4] = {
    {"clear_row", palette::kRed}, {"bomb", palette::kBomb}, {"bounce", palette::kCyan}, {"more_balls", palette::kLime}};

Button* greenButton(Node* parent, const std::string& name, const std::string& caption, Vec2 size, Vec2 pos) {
    return ui::pillButton(parent, name, caption, size, pos, palette::kGreen);
}

// One pack's card: title, coins, the four stocks and the button that grants it.
Node* packCard(Node* list, const std::string& name, const std::string& title, Color edge, int coins, int stock, float y,
               Button** get) {
    // The card is returned and its button comes back through `get`, which is written without a
    // check and so must not be null. Coins and stock are used for captions here and nowhere else.
    Node* card = ui::rect(list, name, {860, 360}, {0, y});
    ui::image(card, "panel", kCard)->raycastTarget = false;
    pic(card, "edge", "panel_outline", {860, 360}, {}, edge);
    text(card, "title", title, 38, {500, 56}, {-150, 130}, edge, HAlign::Left);
    // The node's name matters: buildShopScreen looks up "coin" on the finished card and passes
    // that node along with the grant.
    pic(card, "coin", "coin", {54, 54}, {-370, 64}, Color::white());
    text(card, "amount", "+" + std::to_string(coins), 40, {300, 56}, {-180, 64}, palette::kText, HAlign::Left);
    // The boxes' centres fall at x -300, -102, 96 and 294, so the last one ends at 340, inside the
    // card's half width of 430. One stock number serves all four kinds.
    for (int i = 0; i < 4; ++i)
        stockIcon(card, kStocks[i].icon, kStocks[i].color, "x" + std::to_string(stock),
                  {-300 + 198.0f * static_cast<float>(i), -40});
    *get = greenButton(card, "get", "GET", {180, 64}, {310, 64});
    return card;
}

// The cooldown's look: the button's face is child 1, so the timer greys it; the time label beside it.
countdownScript* cooldownOn(Button* b, const char* suffix, int64_t seconds, bool ad, Text* timeText) {
    // The timer sits on the button's own node, which is why the callers must build the time label
    // as child 0 and the face as child 1 under that node.
    auto* cd = b->node()->addComponent<countdownScript>();
    cd->countdownType = suffix;
    cd->cooldownSeconds = seconds;
    cd->isAdButton = ad;
    cd->timetext = timeText;
    return cd;
}

// Three of these fill the 860 wide row: centres at -292, 0 and 292 with a width of 276 leave gaps
// of 16, and the outer edges land on -430 and 430.
Node* smallOffer(Node* row, const std::string& name, Color edge, float x) {
    Node* card = ui::rect(row, name, {276, 236}, {x, 0});
    ui::image(card, "panel", kCard)->raycastTarget = false;
    pic(card, "edge", "panel_outline", {276, 236}, {}, edge);
    return card;
}

// With both anchors on the parent's middle the screen keeps its own size and its position counts
// from the centre, whatever the canvas measures.
void centre(Node* screen) { RectTransform::of(screen)->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f}); }

}  // namespace

Node* drawSkinIcon(Node* parent, const BallSkin& skin, float size) {
    Node* ball = ui::rect(parent, "ball", {size, size});
    // The halo goes in first so that the body covers its middle. It reaches past the ball's
    // square: at size 100 it is 160 across, 30 more on each side, so neighbours need that room.
    pic(ball, "halo", "glow_disc", {size * 1.6f, size * 1.6f}, {}, skin.glow().withAlpha(0.35f));
    pic(ball, "body", "disc", {size, size}, {}, skin.body);
    // Core and Ring add one accent picture over the body; a skin with another pattern stays a
    // plain disc with its halo.
    if (skin.pattern == BallSkin::Pattern::Core)
        pic(ball, "core", "disc", {size * 0.46f, size * 0.46f}, {}, skin.accent);
    if (skin.pattern == BallSkin::Pattern::Ring)
        pic(ball, "ring", "ring", {size * 0.86f, size * 0.86f}, {}, skin.accent);
    return ball;
}

marketScript* buildShop(const ScreenKit& kit, Node* coinCounter) {
    // The counter must exist already, as it is used unchecked. Its "value" child may be missing,
    // and then no coin text is registered.
    auto* shop = kit.canvas->addComponent<marketScript>();
    shop->rubyObject = coinCounter;
    if (Node* value = coinCounter->find("value")) shop->coinTexts.emplace_back(value->getComponent<Text>());
    // The parent is switched off, so the icons can be kept as templates without showing on the
    // canvas.
    Node* templates = kit.canvas->createChild("grantIcons");
    templates->setActive(false);
    // The position here becomes the index in the shop's items: 0 is the coin, 2 the bomb. The
    // colours below follow the same order.
    const char* icons[5] = {"coin", "clear_row", "bomb", "bounce", "more_balls"};
    const Color colors[5] = {Color::white(), kStocks[0].color, kStocks[1].color, kStocks[2].color, kStocks[3].color};
    for (int i = 0; i < 5; ++i) {
        Node* t = ui::rect(templates, icons[i], {64, 64});
        ui::image(t, icons[i], colors[i])->raycastTarget = false;
        shop->items[static_cast<size_t>(i)] = t;
    }
    shop->As = kit.canvas->addComponent<AudioSource>();
    shop->goldSack = AudioClips::get("coinSack");
    // The callback outlives this call, so it captures a handle instead of the kit, and looks the
    // stack up again each time it runs.
    Handle<UIElements> stack(kit.stack);
    shop->openCoinOffer = [stack] {
        if (UIElements* s = stack.get()) s->OpenGetCoinScreen();
    };
    return shop;
}

Node* buildShopScreen(const ScreenKit& kit, marketScript* shop, std::function<void()> closed) {
    // Clear of the banner below and of the coin counter above.
    constexpr Vec2 kSize{960, 1620};
    Node* screen = ui::screenPanel(kit.canvas, "RubyMarket", kSize, {0, 0});
    centre(screen);
    text(screen, "title", "SHOP", 64, {600, 90}, {0, 750}, palette::kCyan);
    Handle<marketScript> market(shop);
    // In the list the cards stand at y 420, 40 and -340, 380 apart for a height of 360, which
    // leaves gaps of 20. On the screen the last one ends at 72 - 520 = -448, and the small offers
    // begin at -472.
    Node* list = ui::rect(screen, "offers", {860, 1200}, {0, 72});

    // One variable serves every pack: packCard overwrites it, so a card's handlers must be
    // attached before the next card is built.
    Button* get = nullptr;
    Node* discount = packCard(list, "starterPackDiscount", "STARTER PACK", palette::kPink, 250, 2, 420, &get);
    Node* badge = ui::rect(discount, "badge", {150, 54}, {310, 130});
    ui::image(badge, "pill", palette::kPink)->raycastTarget = false;
    text(badge, "text", "-60%", 30, {150, 54}, {}, palette::kText);
    const NodeRef discountChest(discount->find("coin"));
    get->onClick.add([market, discountChest] {
        if (marketScript* m = market.get()) m->giveStarterPack(discountChest);
    });
    ui::clicks(get, kit.clicks);
    // Same place and contents as the discounted card, without the badge. It starts hidden because
    // the two would lie on top of each other; the shop keeps both nodes so that it can tell them
    // apart.
    Node* plain = packCard(list, "starterPack", "STARTER PACK", palette::kPink, 250, 2, 420, &get);
    plain->setActive(false);
    const NodeRef plainChest(plain->find("coin"));
    get->onClick.add([market, plainChest] {
        if (marketScript* m = market.get()) m->giveStarterPack(plainChest);
    });
    ui::clicks(get, kit.clicks);
    shop->starterPackDiscount = discount;
    shop->starterPack = plain;

    // The numbers passed here are just the card's text. giveCasualPack receives no amount, so what
    // it grants has to be kept in step with 750 and 5 by hand; the same holds for the other packs.
    Node* casual = packCard(list, "casualPack", "CASUAL PACK", palette::kCyan, 750, 5, 40, &get);
    const NodeRef casualChest(casual->find("coin"));
    get->onClick.add([market, casualChest] {
        if (marketScript* m = market.get()) m->giveCasualPack(casualChest);
    });
    ui::clicks(get, kit.clicks);
    Node* pro = packCard(list, "professionalPack", "PRO PACK", palette::kGold, 2000, 25, -340, &get);
    const NodeRef proChest(pro->find("coin"));
    get->onClick.add([market, proChest] {
        if (marketScript* m = market.get()) m->giveProfessionalPack(proChest);
    });
    ui::clicks(get, kit.clicks);

    Node* row = ui::rect(screen, "smallOffers", {860, 236}, {0, -590});
    // Remove ads: once bought the button says so and stays pressed down.
    Node* noAds = smallOffer(row, "removeAds", palette::kViolet, -292);
    text(noAds, "title", "NO ADS", 34, {260, 50}, {0, 56}, palette::kText);
    Button* removeAds = ui::pillButton(noAds, "get", "GET", {200, 64}, {0, -46}, palette::kBlue);
    // Captures nothing, so it can be copied into the press handler and shared by the first display
    // and the press. It needs the caption child that pillButton makes.
    auto showRemoved = [](Button* b, bool removed) {
        b->setInteractable(!removed);
        if (auto* t = b->node()->find("caption")->getComponent<Text>()) t->setText(removed ? "DONE" : "GET");
    };
    // Read while building, so a purchase stored earlier already shows DONE when the screen first
    // opens.
    showRemoved(removeAds, kit.canvas->world()->prefs().getInt(key::removeAds) == 1);
    Handle<Button> removeHandle(removeAds);
    removeAds->onClick.add([market, removeHandle, showRemoved] {
        if (marketScript* m = market.get()) m->removeAds();
        if (Button* b = removeHandle.get()) showRemoved(b, true);
    });
    ui::clicks(removeAds, kit.clicks);

    // Free coins on their cooldown: the button's face (child 1) greys while the time left shows under it.
    Node* freeCard = smallOffer(row, "freeCoins", palette::kGreen, 0);
    Button* freeButton = nullptr;
    {
        // A fully transparent picture covers the button's area to catch presses, while the visible
        // parts are its children.
        Node* b = ui::rect(freeCard, "getCoinFree", {260, 220});
        ui::image(b, "white", Color{0, 0, 0, 0});
        // The time left is child 0; the face the timer greys is child 1.
        Text* timeText = text(b, "time", "0:40:00", 30, {200, 64}, {0, -46}, palette::kText);
        Node* face = ui::rect(b, "face", {260, 220});
        pic(face, "coin", "coin", {54, 54}, {-70, 56}, Color::white());
        text(face, "title", "FREE", 34, {140, 50}, {30, 56}, palette::kLime);
        Node* pill = ui::rect(face, "pill", {200, 64}, {0, -46});
        ui::image(pill, "pill", palette::kGreen)->raycastTarget = false;
        // The caption and the press handler use the same constant, so the amount shown is the
        // amount asked for.
        text(pill, "caption", "+" + std::to_string(marketScript::kFreeCoins), 30, {200, 64}, {}, palette::kText);
        freeButton = b->addComponent<Button>();
        // The button does not change its own look; greying is left to the timer.
        freeButton->transition = Transition::None;
        // 40 * 60 is 2400 seconds, the 0:40:00 the label starts with.
        auto* cd = cooldownOn(freeButton, key::cooldownFreeCoins, 40 * 60, false, timeText);
        // The pill and the time label share one place, 200 by 64 at y -46, so this timer is given
        // the pill as well.
        cd->infotext = pill;
        freeButton->onClick.add([market] {
            if (marketScript* m = market.get()) m->getCoinFree(marketScript::kFreeCoins);
        });
        ui::clicks(freeButton, kit.clicks);
    }

    // Coins for a video: greyed, like every ad button, while no video can be shown.
    Node* video = smallOffer(row, "videoCoins", palette::kOrange, 292);
    {
        Node* b = ui::rect(video, "getCoinAd", {260, 220});
        ui::image(b, "white", Color{0, 0, 0, 0});
        // The time left is child 0; the face the timer greys is child 1.
        Text* timeText = text(b, "time", "0:20:00", 30, {200, 64}, {0, -46}, palette::kText);
        Node* face = ui::rect(b, "face", {260, 220});
        Node* play = ui::rect(face, "play", {64, 50}, {-60, 56});
        ui::image(play, "pill", palette::kOrange)->raycastTarget = false;
        pic(play, "icon", "play", {32, 32}, {}, palette::kText);
        text(face, "title", "+" + std::to_string(marketScript::kVideoCoins), 34, {140, 50}, {40, 56}, palette::kOrange);
        Node* pill = ui::rect(face, "pill", {200, 64}, {0, -46});
        ui::image(pill, "pill", palette::kGreen)->raycastTarget = false;
        text(pill, "caption", "WATCH", 30, {200, 64}, {}, palette::kText);
        auto* button = b->addComponent<Button>();
        button->transition = Transition::None;
        // 1200 seconds, matching the label's 0:20:00. The true flag marks it as an ad button,
        // which the free coins are not.
        cooldownOn(button, key::cooldownAdCoins, 20 * 60, true, timeText);
        button->onClick.add([market] {
            if (marketScript* m = market.get()) m->getCoinAd(marketScript::kVideoCoins);
        });
        ui::clicks(button, kit.clicks);
    }

    text(screen, "note", "Packs are granted at once in this build; no payment is taken.", 26, {880, 44}, {0, -770},
         palette::kTextDim, HAlign::Center, FontStyle::Regular);
    // `closed` is moved away here and must not be used further down.
    closesScreen(screenCloseButton(screen, kSize, kit), screen, kit, std::move(closed));
    screen->setActive(false);
    // The shop and the coin offer are one node, so opening or hiding either affects both.
    kit.stack->RubyMarket = screen;
    kit.stack->buyCoinMenu = screen;
    return screen;
}

}  // namespace nv
