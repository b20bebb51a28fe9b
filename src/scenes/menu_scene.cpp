/*
 * Builds the menu scene: services, the scene loader, and one canvas with the title, coin counter,
 * level map, endless button and bottom bar, followed by the screens that open over them. ScreenKit
 * carries the canvas, the screen stack, the options and the click sound to the screen builders, so
 * it is filled before the first of them runs. The press handlers set here look up their target
 * when pressed and do nothing if it is gone. Later siblings draw on top, so the order of creation
 * also sets what covers what.
 */
#include "scenes/menu_scene.hpp"
#include "scenes/ads_scene.hpp"

#include <string>

#include "economy/gift_script.hpp"
#include "economy/level_manager.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/audio_clips.hpp"
#include "engine/gfx/audio_source.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/canvas.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/mixer.hpp"
#include "engine/gfx/text.hpp"
#include "scenes/economy_screens.hpp"
#include "scenes/palette.hpp"
#include "scenes/screen_builders.hpp"
#include "scenes/service_stand_ins.hpp"
#include "scenes/translations.hpp"
#include "scenes/ui_kit.hpp"
#include "screens/audio_player.hpp"
#include "screens/options_script.hpp"
#include "screens/out_game_script.hpp"
#include "screens/scene_loader.hpp"
#include "screens/ui_elements.hpp"
#include "services/analytics_events.hpp"
#include "services/pref_keys.hpp"

namespace nv {

namespace {

constexpr Vec2 kTop{0.5f, 1.0f};
constexpr Vec2 kBottom{0.5f, 0.0f};
constexpr float kTopBand = 300;
constexpr float kBottomBand = 360 + kBannerHeight;  // the banner sits under its buttons

Node* band(Node* canvas, const char* name, float height, bool top) {
    Node* n = ui::rect(canvas, name, {1080, height}, {0, top ? -height * 0.5f : height * 0.5f}, top ? kTop : kBottom);
    // With the anchors spread from the left edge to the right, a width delta of 0 means exactly as
    // wide as the canvas. The 1080 above is only a starting size.
    RectTransform::of(n)->setAnchors(top ? Vec2{0, 1} : Vec2{0, 0}, top ? Vec2{1, 1} : Vec2{1, 0});
    RectTransform::of(n)->setSizeDelta({0, height});
    ui::image(n, "white", palette::kPanel.withAlpha(0.55f))->raycastTarget = false;
    // The line runs along the band's inner side: the lower edge of the top band and the upper edge
    // of the bottom one.
    ui::image(ui::rect(n, "edge", {1080, 3}, {0, top ? -height * 0.5f : height * 0.5f}), "white",
              palette::kPanelEdge.withAlpha(0.6f))
        ->raycastTarget = false;
    RectTransform::of(n->find("edge"))->setAnchors({0, 0.5f}, {1, 0.5f});
    RectTransform::of(n->find("edge"))->setSizeDelta({0, 3});
    return n;
}

Node* coinCounter(Node* canvas, int coins) {
    // Hangs from the canvas's top right corner: centred 160 in and 70 down at 260 x 80, it keeps
    // 30 clear on both sides.
    Node* c = ui::rect(canvas, "coins", {260, 80}, {-160, -70}, {1, 1});
    ui::image(c, "pill", palette::kPanel);
    ui::image(ui::rect(c, "edge", {260, 80}), "pill_outline", palette::kGold.withAlpha(0.8f))->raycastTarget = false;
    ui::image(ui::rect(c, "icon", {58, 58}, {-90, 0}), "coin", Color::white())->raycastTarget = false;
    ui::label(ui::rect(c, "value", {170, 60}, {28, 0}), std::to_string(coins), 42, palette::kText);
    return c;
}

Button* endlessButton(Node* parent, LevelManager* lm) {
    // Fits between the band's top and the button bar. Above the banner's height it spans 196 to
    // 328; the bar below ends at 100 + 86 = 186, and the band itself at 360. All three include
    // kBannerHeight, so the gaps stay the same when it changes.
    Node* b = ui::rect(parent, "startUnlimitedMode", {620, 132}, {0, 262 + kBannerHeight}, kBottom);
    ui::image(ui::rect(b, "glow", {760, 260}), "glow_disc", palette::kPink.withAlpha(0.22f))->raycastTarget = false;
    auto* face = ui::image(b, "pill", palette::kViolet);
    ui::image(ui::rect(b, "shine", {600, 60}, {0, 22}), "pill", palette::kPink.withAlpha(0.35f))->raycastTarget = false;
    ui::word(ui::rect(b, "title", {600, 70}, {0, 18}), "ENDLESS", 56, palette::kText);
    ui::word(ui::rect(b, "best", {330, 44}, {-135, -34}), "BEST LINE", 30, palette::kText.withAlpha(0.85f),
             FontStyle::Regular, HAlign::Right);
    // The caption is right aligned and ends at 30, the number is left aligned and begins at 40, so
    // the two read as one line whatever their lengths.
    lm->maxLineText = ui::label(ui::rect(b, "bestValue", {150, 44}, {115, -34}), "0", 30,
                                palette::kText.withAlpha(0.85f), FontStyle::Bold, HAlign::Left);
    auto* button = b->addComponent<Button>();
    button->targetGraphic = face;
    // No press action is added here: LevelManager receives the button along with the label for the
    // best line.
    lm->startUnlimitedModeButton = button;
    return button;
}

}  // namespace

void buildMenuScene(Scene& scene, World& world) {
    Node* services = scene.createNode("services");
    LocalSdks& sdks = localSdksFor(world.dataFolder);
    services->addComponent<analyticsEvents>(sdks.analytics, sdks.usage);

    auto* loader = scene.createNode("sceneLoader")->addComponent<sceneLoader>();
    Node* canvasNode = scene.createNode("Canvas");
    canvasNode->addComponent<Canvas>(0)->expand = true;

    ScreenKit kit;
    kit.canvas = canvasNode;
    kit.stack = canvasNode->addComponent<UIElements>();
    kit.options = canvasNode->addComponent<OptionsScript>();
    kit.options->mixer = &Mixer::main();
    kit.options->packageId = build_settings::kStorePackageId;
    kit.clicks = canvasNode->addComponent<audioPlayer>();
    kit.clicks->As = canvasNode->addComponent<AudioSource>();
    kit.clicks->clickSound = {AudioClips::get("click")};
    auto* menu = canvasNode->addComponent<OutGameScript>();

    band(canvasNode, "topPanel", kTopBand, true);
    Node* bottom = band(canvasNode, "bottomPanel", kBottomBand, false);
    ui::title(canvasNode, {0, 0}, 112);
    {
        Node* t = canvasNode->find("title");
        auto* rt = RectTransform::of(t);
        // Pinned to the top edge after creation, so the title stays 185 down, inside the 300 high
        // band, whatever the screen's height.
        rt->setAnchors(kTop, kTop);
        rt->setAnchoredPosition({0, -185});
    }
    // The coin count is read once, while the scene is being built, as the label's starting text.
    Node* counter = coinCounter(canvasNode, world.prefs().getInt(key::coin));
    kit.stack->RubyButton = counter;
    Handle<OutGameScript> handlers(menu);
    auto* counterButton = counter->addComponent<Button>();
    counterButton->targetGraphic = counter->getComponent<Image>();
    counterButton->onClick.add([handlers] {
        if (OutGameScript* h = handlers.get()) h->rubyButtonFunc();
    });
    ui::clicks(counterButton, kit.clicks);

    LevelManager* lm = buildLevelMap(canvasNode, kTopBand, kBottomBand);
    lm->marksGiftLevels = true;
    lm->openInGame = [] {
        if (sceneLoader::instance) sceneLoader::instance->openInGame();
    };
    ui::clicks(endlessButton(bottom, lm), kit.clicks);

    // The bottom bar's places. The gift shows only while a visit won on a tenth level waits.
    Node* bar = ui::rect(bottom, "buttons", {1000, 172}, {0, 100 + kBannerHeight}, kBottom);
    // `name` is what the lookups in the bar use below, and `screen` is the name passed to
    // openScreen, so neither can be changed on its own.
    struct Place {
        const char* name;
        const char* icon;
        Color ring;
        const char* caption;
        const char* screen;
    };
    const Place places[] = {{"shopButton", "coin", palette::kGold, "SHOP", "RubyMarket"},
                            {"ballsButton", "disc", palette::kCyan, "BALLS", "MoreBalls"},
                            {"wheelButton", "star", palette::kOrange, "WHEEL", "CarkScreen"},
                            {"giftButton", "gift", palette::kGreen, "GIFT", "GiftScreen"},
                            {"optionsButton", "gear", palette::kViolet, "OPTIONS", "Options"}};
    for (const Place& p : places) {
        // Every button starts at the same spot; spaceEvenly spreads them out later.
        Button* b = ui::roundButton(bar, p.name, p.icon, p.ring, p.caption, {0, 0});
        // Held as a string so that the test below compares the text and not the pointers. The gift
        // goes through GiftScript instead of being opened by name.
        const std::string screen = p.screen;
        if (screen == "GiftScreen")
            b->onClick.add([] {
                if (GiftScript* g = GiftScript::instance) g->openPendingGift();
            });
        else
            b->onClick.add([handlers, screen] {
                if (OutGameScript* h = handlers.get()) h->openScreen(screen);
            });
        ui::clicks(b, kit.clicks);
    }
    menu->dailyWheelButton = bar->find("wheelButton");
    const NodeRef giftButton(bar->find("giftButton"));
    const NodeRef barRef(bar);
    // Shows the gift button while visits are pending, hides it at zero, and then spaces the bar
    // again for the new set of buttons. It holds node references because the gift screen keeps a
    // use for it after this function has returned.
    auto showGiftButton = [giftButton, barRef] {
        Node* b = giftButton.get();
        if (!b || !b->world()) return;
        b->setActive(GiftScript::pendingVisits(b->world()->prefs()) > 0);
        if (Node* r = barRef.get()) ui::spaceEvenly(r);
    };
    // Needed on every build, even when no gift waits: this call is what first moves the buttons
    // apart.
    showGiftButton();

    buildScreenBackground(kit);
    buildOptionsScreen(kit);
    buildGuideScreen(kit, {});
    // Created before the shop screen and the ball market, since both take it.
    marketScript* shop = buildShop(kit, counter);
    buildShopScreen(kit, shop);
    buildBallMarket(kit, shop);
    buildWheelScreen(kit);
    buildGiftScreen(kit, showGiftButton);
    // The counter stays above the screens: the coins of a grant fly into it.
    counter->setAsLastSibling();
    // This screen has its own canvas of order 100, so it covers the counter as well, although the
    // counter is last on the menu's canvas.
    buildLoadingScreen(scene, loader);
}

}  // namespace nv
