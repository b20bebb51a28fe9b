#include <string>

#include "economy/cark_script.hpp"
#include "economy/gift_script.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/audio_clips.hpp"
#include "engine/gfx/audio_source.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/canvas.hpp"
#include "engine/gfx/dim_background.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/mixer.hpp"
#include "engine/gfx/slider.hpp"
#include "engine/gfx/sprites.hpp"
#include "engine/gfx/text.hpp"
#include "field/shoot_sc.hpp"
#include "game/game_controller.hpp"
#include "game/playtest_return.hpp"
#include "game/set_camera.hpp"
#include "game/set_camera_common.hpp"
#include "scenes/ads_scene.hpp"
#include "scenes/economy_screens.hpp"
#include "scenes/game_scene_parts.hpp"
#include "scenes/palette.hpp"
#include "scenes/screen_builders.hpp"
#include "scenes/translations.hpp"
#include "scenes/ui_kit.hpp"
#include "screens/audio_player.hpp"
#include "screens/common_script.hpp"
#include "screens/in_game_script.hpp"
#include "screens/level_unavailable_panel.hpp"
#include "screens/options_script.hpp"
#include "screens/pause_script.hpp"
#include "screens/scene_loader.hpp"
#include "screens/ui_elements.hpp"
#include "screens/win_lose_menu_script.hpp"
#include "services/ad_button_controller.hpp"
#include "services/pref_keys.hpp"

namespace nv {

namespace {

constexpr Vec2 kTop{0.5f, 1.0f};
constexpr Vec2 kBottom{0.5f, 0.0f};
// The power-up bar and the buttons above it stay clear of the banner under them.
constexpr float kBarY = kBannerHeight + 110;
constexpr Vec2 kTopLeft{0.0f, 1.0f};
constexpr Vec2 kTopRight{1.0f, 1.0f};
// The end panels sit high enough that the danger warning, which stays up after a loss, shows below them.
constexpr float kPanelY = 80;

// The progress bar: a dark pill, a cyan fill, and unlit and lit stars at the star thresholds. The fitting
// puts it in one band with the help button (right edge 275) and the coin counter (left edge 750), so
// it is short enough for its end stars to clear both.
void buildProgressBar(Node* parent, GameController* gc, setCamera* fit) {
    constexpr float kWidth = 340;
    Node* bar = ui::rect(parent, "progressBar", {kWidth, 30}, {0, -300}, kTop);
    fit->progressBar = bar;
    ui::image(bar, "pill", palette::kPanel)->raycastTarget = false;
    constexpr float kFillWidth = kWidth - 16;
    Node* fillArea = ui::rect(bar, "fillArea", {kFillWidth, 18});
    // From the area's left edge to the slider's value: the slider moves the right anchor only.
    Node* fill = fillArea->createChild("fill");
    auto* fillRect = RectTransform::of(fill);
    fillRect->setAnchors({0, 0}, {0, 1});
    fillRect->setSizeDelta({0, 0});
    auto* fillImage = ui::image(fill, "pill", palette::kCyan);
    fillImage->raycastTarget = false;
    auto* slider = bar->addComponent<Slider>();
    slider->setInteractable(false);
    slider->fillRect = fill;
    gc->progressSlider = slider;
    gc->fill = fill;
    const float thresholds[3] = {GameController::kStar1, GameController::kStar2, GameController::kStar3};
    for (int k = 0; k < 3; ++k) {
        const float x = kFillWidth * (thresholds[k] - 0.5f);  // where the fill ends at the star's threshold
        Node* off = ui::rect(bar, "starOff" + std::to_string(k + 1), {60, 60}, {x, 0});
        ui::image(off, "star", palette::kPanelEdge)->raycastTarget = false;
        Node* on = ui::rect(bar, "star" + std::to_string(k + 1), {66, 66}, {x, 0});
        ui::image(on, "star", palette::kGold)->raycastTarget = false;
        on->setActive(false);
        gc->kapalistars[static_cast<size_t>(k)] = off;
        gc->acikstars[static_cast<size_t>(k)] = on;
    }
}

// The end panels' buttons: the same handlers as the pause screen's.
void onPress(Button* b, void (CommonScript::*handler)()) {
    b->onClick.add([handler] {
        if (CommonScript* c = CommonScript::instance) (c->*handler)();
    });
}

void buildWinScreen(Node* canvas, GameController* gc, WinLoseMenuScript* wl) {
    Node* win = ui::rect(canvas, "WinScreen", {1080, 1920});
    RectTransform::of(win)->stretchToParent();
    createDimBackground(win, Color{0.01f, 0.02f, 0.08f, 0.72f});
    Node* panel = ui::rect(win, "panel", {860, 900}, {0, kPanelY});
    ui::image(panel, "panel", palette::kPanel);
    Text* title = ui::label(ui::rect(panel, "level", {800, 110}, {0, 320}), "LEVEL 1", 84, palette::kText);
    gc->levelText[1] = title;
    ui::word(ui::rect(panel, "complete", {800, 80}, {0, 220}), "COMPLETE!", 58, palette::kLime);
    const float xs[3] = {-220, 0, 220};
    const float ys[3] = {40, 70, 40};
    const float sizes[3] = {160, 190, 160};
    for (int i = 0; i < 3; ++i) {
        Node* off = ui::rect(panel, "starSlot" + std::to_string(i), {sizes[i], sizes[i]}, {xs[i], ys[i]});
        ui::image(off, "star", palette::kPanelEdge);
        Node* on = ui::rect(panel, "star" + std::to_string(i), {sizes[i], sizes[i]}, {xs[i], ys[i]});
        ui::image(on, "star", palette::kGold);
        wl->stars[static_cast<size_t>(i)] = on;
    }
    wl->scoreText =
        ui::label(ui::rect(panel, "score", {800, 70}, {0, -112}), "SCORE 0", 46, palette::kTextDim, FontStyle::Regular);
    // A play-test of the designer's grid has no next level and no menu: the way on is back to the grid.
    const bool playtest = GameController::playtest();
    wl->booksProgress = !playtest;
    wl->homeButton = ui::wordButton(panel, "home", "HOME", {240, 100}, {-265, -300}, palette::kBlue);
    wl->retryButton = ui::wordButton(panel, "retry", "RETRY", {240, 100}, {0, -300}, palette::kOrange);
    wl->nextButton =
        ui::wordButton(panel, "next", playtest ? "EDIT" : "NEXT", {240, 100}, {265, -300}, palette::kGreen);
    if (playtest)
        wl->homeButton->onClick.add([win] {
            if (win->world()) PlaytestReturn::toDesigner(*win->world());
        });
    else
        onPress(wl->homeButton, &CommonScript::goMainMenu);
    onPress(wl->retryButton, &CommonScript::restartGame);
    wl->nextButton->onClick.add([] {
        if (GameController::instance) GameController::instance->nextLevel();
    });
    win->setActive(false);
    wl->winMenu = win;
}

void buildLoseScreen(Node* canvas, WinLoseMenuScript* wl) {
    Node* lose = ui::rect(canvas, "LoseScreen", {1080, 1920});
    RectTransform::of(lose)->stretchToParent();
    createDimBackground(lose, Color{0.01f, 0.02f, 0.08f, 0.72f});
    Node* panel = ui::rect(lose, "panel", {860, 900}, {0, kPanelY});
    ui::image(panel, "panel", palette::kPanel);
    ui::word(ui::rect(panel, "title", {800, 110}, {0, 320}), "GAME OVER", 84, palette::kRed);
    ui::word(ui::rect(panel, "hint", {800, 70}, {0, 200}), "The bricks reached the bottom", 40, palette::kTextDim,
             FontStyle::Regular);
    // A loss shows the panel's third child, the continue offers, and hides its fourth, the note a continue leaves.
    Node* offers = ui::rect(panel, "offers", {800, 300}, {0, -35});
    Node* continued = ui::rect(panel, "continued", {800, 70}, {0, 40});
    ui::word(continued, "ROWS CLEARED", 46, palette::kLime);
    continued->setActive(false);
    Node* coinOffer = ui::rect(offers, "clearForCoins", {640, 120}, {0, 75});
    ui::image(coinOffer, "pill", palette::kPanelEdge);
    ui::label(ui::rect(coinOffer, "text", {420, 100}, {-90, 0}), "CLEAR 3 ROWS", 44, palette::kText);
    ui::image(ui::rect(coinOffer, "coin", {44, 44}, {165, 0}), "coin", palette::kGold)->raycastTarget = false;
    ui::label(ui::rect(coinOffer, "price", {110, 100}, {245, 0}), std::to_string(GameController::kContinuePrice), 44,
              palette::kGold);
    coinOffer->addComponent<Button>()->onClick.add([] {
        if (GameController::instance) GameController::instance->alttanucsilSatinAl();
    });
    Node* adOffer = ui::rect(offers, "clearForVideo", {640, 120}, {0, -75});
    ui::image(adOffer, "pill", palette::kGreen);
    ui::label(ui::rect(adOffer, "text", {420, 100}, {-90, 0}), "CLEAR 3 ROWS", 44, palette::kText);
    ui::label(ui::rect(adOffer, "video", {160, 100}, {215, 0}), "VIDEO", 38, palette::kText);
    adOffer->addComponent<Button>()->onClick.add([] {
        if (GameController::instance) GameController::instance->alttanSilAd();
    });
    adOffer->addComponent<AdButtonController>()->adButtons = {NodeRef(adOffer)};
    onPress(ui::wordButton(panel, "home", "HOME", {300, 100}, {-170, -300}, palette::kBlue), &CommonScript::goMainMenu);
    onPress(ui::wordButton(panel, "retry", "RETRY", {300, 100}, {170, -300}, palette::kOrange),
            &CommonScript::restartGame);
    Node* close = ui::iconButton(panel, "close", "close", 90, {380, 400}, {0.5f, 0.5f})->node();
    onPress(close->getComponent<Button>(), &CommonScript::restartGame);
    lose->setActive(false);
    wl->loseMenu = lose;
    wl->closeButton = close;
}

// The wheel and the mystery gift open by themselves after a win, holding the win screen's buttons meanwhile;
// the win panel shows the stars towards the next spin.
void buildWinRewards(const ScreenKit& kit, WinLoseMenuScript* wl) {
    Handle<WinLoseMenuScript> screens(wl);
    // A win that paid for a spin and earned a gift opens the wheel first and the gift once the wheel is closed.
    buildWheelScreen(kit, [screens] {
        WinLoseMenuScript* w = screens.get();
        Node* panel = w ? w->winMenu.get() : nullptr;
        if (panel && panel->activeSelf() && w->giftEarned && GiftScript::instance)
            GiftScript::instance->openPendingGift();
    });
    auto* cark = kit.canvas->getComponent<carkScript>();
    cark->setEndButtonsInteractable = [screens](bool on) {
        if (WinLoseMenuScript* w = screens.get())
            for (Button* b : {w->nextButton, w->homeButton, w->retryButton})
                if (b) b->setInteractable(on);
    };
    Handle<carkScript> wheel(cark);
    wl->starsShown = [wheel] {
        if (carkScript* c = wheel.get()) c->controllStarCount();
    };
    Node* stars = buildWheelStars(wl->winMenu->find("panel"), {0, -192}, cark);
    stars->setActive(!GameController::playtest());

    buildGiftScreen(kit);
    kit.canvas->getComponent<GiftScript>()->setNextButtonInteractable = [screens](bool on) {
        if (WinLoseMenuScript* w = screens.get())
            if (w->nextButton) w->nextButton->setInteractable(on);
    };
}

// The scene loader, the screen stack with the pause and help screens, and the handlers their buttons call.
void buildGameScreens(Scene& scene, Node* canvasNode, InGameScript* igs, Button* pause, Button* help, Node* coins,
                      WinLoseMenuScript* wl) {
    auto* loader = scene.createNode("sceneLoader")->addComponent<sceneLoader>();
    buildLoadingScreen(scene, loader);
    canvasNode->addComponent<pauseScript>();
    auto* common = canvasNode->addComponent<CommonScript>();
    common->restartLevel = [] {
        if (GameController::instance) GameController::instance->restartLevel();
    };
    common->setForOutGame = [] {
        if (setCameraCommon::instance) setCameraCommon::instance->setForOutGame();
    };

    ScreenKit kit;
    kit.canvas = canvasNode;
    kit.stack = canvasNode->addComponent<UIElements>();
    kit.stack->RubyButton = coins;
    kit.options = canvasNode->addComponent<OptionsScript>();
    kit.options->mixer = &Mixer::main();
    kit.options->packageId = build_settings::kStorePackageId;
    kit.clicks = canvasNode->addComponent<audioPlayer>();
    kit.clicks->As = canvasNode->addComponent<AudioSource>();
    kit.clicks->clickSound = {AudioClips::get("click")};

    buildScreenBackground(kit);
    buildPauseScreen(
        kit,
        [] {
            if (pauseScript::instance) pauseScript::instance->resumeGame();
        },
        [] {
            if (CommonScript::instance) CommonScript::instance->restartGame();
        },
        [] {
            if (CommonScript::instance) CommonScript::instance->goMainMenu();
        });
    buildGuideScreen(kit, [] {
        if (pauseScript::instance) pauseScript::instance->resumeGame();
    });
    Handle<InGameScript> handlers(igs);
    // The game's grants (power-ups, videos, the wheel, the gift) go through its own shop into this counter,
    // and the counter opens the shop.
    buildShopScreen(kit, buildShop(kit, coins), [handlers] {
        if (InGameScript* h = handlers.get()) h->shopClosed();
    });
    auto* counter = coins->addComponent<Button>();
    counter->targetGraphic = coins->getComponent<Image>();
    counter->onClick.add([handlers] {
        if (InGameScript* h = handlers.get()) h->rubyButtonFunc();
    });
    ui::clicks(counter, kit.clicks);
    // In play the counter sits where a screen's close button would be; while a screen is open it waits above them.
    kit.stack->screensShown = [](bool anyOpen) {
        setCameraCommon* c = setCameraCommon::instance;
        if (!c) return;
        if (anyOpen)
            c->setAboveScreens();
        else
            c->setForInGame();
    };
    buildWinRewards(kit, wl);

    pause->onClick.add([handlers] {
        if (InGameScript* h = handlers.get()) h->pauseButtonFunc();
    });
    help->onClick.add([handlers] {
        if (InGameScript* h = handlers.get()) h->guideButtonFunc();
    });
    ui::clicks(pause, kit.clicks);
    ui::clicks(help, kit.clicks);
    igs->pauseButton = pause;
    kit.stack->backWhenNothingOpen = pause;
}

// Over the empty field of a level that could not be read: the message and the ways on.
void buildLevelUnavailablePanel(Node* canvas) {
    Node* overlay = ui::rect(canvas, "LevelUnavailable", {1080, 1920});
    RectTransform::of(overlay)->stretchToParent();
    createDimBackground(overlay, Color{0.01f, 0.02f, 0.08f, 0.72f});
    Node* panel = ui::rect(overlay, "panel", {860, 620}, {0, kPanelY});
    ui::image(panel, "panel", palette::kPanel);
    ui::word(ui::rect(panel, "message", {800, 200}, {0, 150}), LevelUnavailablePanel::kMessage, 46, palette::kText);
    ui::word(ui::rect(panel, "hint", {800, 70}, {0, 20}), "Try again, or go on to the next level", 38,
             palette::kTextDim, FontStyle::Regular);
    const bool playtest = GameController::playtest();
    // A failed read shows no interstitial: RETRY reads the file again and starts the same level.
    Button* retry = ui::wordButton(panel, "retry", "RETRY", {240, 100}, {0, -170}, palette::kOrange);
    retry->onClick.add([] {
        if (GameController::instance) GameController::instance->startLevel();
    });
    // In a play-test the next level and the menu are the designer's grid again.
    Button* next = ui::wordButton(panel, "next", playtest ? "EDIT" : "NEXT", {240, 100}, {265, -170}, palette::kGreen);
    next->onClick.add([] {
        if (GameController::instance) GameController::instance->nextLevel();
    });
    Button* home = ui::wordButton(panel, "home", "HOME", {240, 100}, {-265, -170}, palette::kBlue);
    if (playtest)
        home->onClick.add([overlay] {
            if (overlay->world()) PlaytestReturn::toDesigner(*overlay->world());
        });
    else
        onPress(home, &CommonScript::goMainMenu);
    overlay->setActive(false);
    canvas->addComponent<LevelUnavailablePanel>()->panel = overlay;
}

// Low over the field, where the launch point leaves room, after a kept run was taken up: the note, and
// the way to start afresh instead (its button's click sound comes with the screens).
Button* buildRunRestoredNote(Node* canvas, GameController* gc) {
    Node* note = ui::rect(canvas, "runRestored", {860, 120}, {0, 650}, kBottom);
    ui::image(note, "pill", palette::kPanel.withAlpha(0.92f));
    ui::image(ui::rect(note, "edge", {860, 120}), "pill", palette::kCyan.withAlpha(0.0f))->raycastTarget = false;
    ui::word(ui::rect(note, "text", {520, 90}, {-150, 0}), "Run restored", 44, palette::kText);
    Button* fresh = ui::wordButton(note, "newRun", "NEW RUN", {280, 88}, {270, 0}, palette::kOrange);
    fresh->onClick.add([] {
        if (GameController::instance) GameController::instance->restartLevel();
    });
    note->setActive(false);
    gc->runRestoredNote = note;
    return fresh;
}

}  // namespace

void buildGameInterface(World& world, Scene& scene, GameSceneParts& parts) {
    GameController* gc = parts.controller;
    Node* canvasNode = scene.createNode("Canvas");
    canvasNode->addComponent<Canvas>(0)->expand = true;
    parts.canvas = canvasNode;

    Node* fitNode = scene.createNode("setCamera");
    auto* fit = fitNode->addComponent<setCamera>();
    fit->gamePlay = parts.gamePlay;
    fit->altCizgi = parts.altCizgi;
    fit->ustCizgi = parts.ustCizgi;
    fit->sagCizgi = parts.sagCizgi;
    fit->solCizgi = parts.solCizgi;
    fit->background = parts.background;
    fit->bottomReserve = kBannerHeight;

    // Panels above and below the field; their heights follow the field's edges.
    Node* top = ui::rect(canvasNode, "ustpanel", {1080, 420}, {0, -210}, kTop);
    RectTransform::of(top)->setAnchors({0, 1}, {1, 1});  // full width on any screen
    RectTransform::of(top)->setSizeDelta({0, 420});
    ui::image(top, "white", palette::kTopBand)->raycastTarget = false;
    Node* bottom = ui::rect(canvasNode, "altpanel", {1080, 440}, {0, 220}, kBottom);
    RectTransform::of(bottom)->setAnchors({0, 0}, {1, 0});
    RectTransform::of(bottom)->setSizeDelta({0, 440});
    ui::image(bottom, "white", palette::kPanel.withAlpha(0.4f))->raycastTarget = false;
    fit->ustpanel = top;
    fit->altpanel = bottom;

    auto line = [&](const char* name, float rotation) {
        Node* n = ui::rect(canvasNode, name, {1000, 4});
        ui::image(n, "white", palette::kFieldLine.withAlpha(0.85f))->raycastTarget = false;
        n->setLocalRotation(rotation);
        return NodeRef(n);
    };
    fit->altCizgiScreen = line("altCizgiScreen", 0);
    fit->ustCizgiScreen = line("ustCizgiScreen", 0);
    fit->sagCizgiScreen = line("sagCizgiScreen", 90);
    fit->solCizgiScreen = line("solCizgiScreen", 90);

    // Top bar: pause and help, score, level label, progress, coins.
    Node* pause = ui::iconButton(canvasNode, "pauseButton", "pause", 110, {90, -90}, kTopLeft)->node();
    Node* help = ui::iconButton(canvasNode, "howtoplayButton", "white", 110, {220, -90}, kTopLeft)->node();
    help->find("icon")->setActive(false);
    ui::label(ui::rect(help, "mark", {110, 110}), "?", 56, palette::kText);
    fit->pauseButton = pause;
    fit->howtoplayButton = help;

    Node* score = ui::rect(canvasNode, "score", {600, 60}, {0, -120}, kTop);
    Node* scoreWord = ui::rect(score, "word", {280, 60}, {-150, 0});
    ui::word(scoreWord, "SCORE", 40, palette::kTextDim, FontStyle::Regular, HAlign::Right);
    Node* scoreValue = ui::rect(score, "value", {280, 60}, {150, 0});
    gc->pointTextUI = ui::label(scoreValue, "0", 40, palette::kTextDim, FontStyle::Regular, HAlign::Left);
    fit->pointText = score;

    Node* levelLabel = ui::rect(canvasNode, "level", {700, 56}, {0, -230}, kTop);
    gc->levelText[0] = ui::label(levelLabel, "LEVEL", 46, palette::kText);
    fit->level = levelLabel;
    buildProgressBar(canvasNode, gc, fit);

    Node* coins = ui::rect(canvasNode, "coins", {250, 76}, {-140, -90}, kTopRight);
    ui::image(coins, "pill", palette::kPanel);
    ui::image(ui::rect(coins, "edge", {250, 76}), "pill", palette::kGold.withAlpha(0.0f))->raycastTarget = false;
    ui::image(ui::rect(coins, "icon", {56, 56}, {-88, 0}), "coin", palette::kGold)->raycastTarget = false;
    gc->coinText = ui::label(ui::rect(coins, "value", {160, 60}, {24, 0}),
                             std::to_string(world.prefs().getInt(key::coin)), 40, palette::kText);
    auto* common = fitNode->addComponent<setCameraCommon>();
    common->ruby = coins;

    // Endless mode: best and current line beside the pause button.
    Node* endless = ui::rect(canvasNode, "unlimitedModeUI", {560, 110}, {0, -90}, kTop);
    Node* best = ui::rect(endless, "best", {260, 100}, {-140, 0});
    ui::word(ui::rect(best, "word", {260, 40}, {0, 26}), "BEST", 30, palette::kTextDim, FontStyle::Regular);
    gc->maxLineText = ui::label(ui::rect(best, "value", {260, 56}, {0, -18}), "0", 48, palette::kGold);
    Node* current = ui::rect(endless, "line", {260, 100}, {140, 0});
    ui::word(ui::rect(current, "word", {260, 40}, {0, 26}), "LINE", 30, palette::kTextDim, FontStyle::Regular);
    gc->currentLineText = ui::label(ui::rect(current, "value", {260, 56}, {0, -18}), "1", 48, palette::kText);
    fit->unlimitedModeUI = endless;

    // Bottom: get-balls offer and take-back above the power-up bar; the recall button while balls fly.
    Node* buttons = ui::rect(canvasNode, "altbutonlar", {1040, 110}, {0, kBarY + 170}, kBottom);
    fit->altbutonlar = buttons;
    Node* getBalls =
        ui::wordButton(buttons, "getBallsWithAd", "+50 BALLS", {250, 84}, {-370, 0}, palette::kGreen)->node();
    getBalls->getComponent<Button>()->onClick.add([getBalls] {
        if (GameController::instance) GameController::instance->addBallsAd(getBalls);
    });
    getBalls->addComponent<AdButtonController>()->adButtons = {NodeRef(getBalls)};
    gc->getBallsWithAd = getBalls;
    Node* inFlight = ui::rect(canvasNode, "inFlightPanel", {1040, 210}, {0, kBarY}, kBottom);
    gc->downButton = ui::wordButton(inFlight, "downButton", "RECALL", {320, 110}, {0, 0}, palette::kPanelEdge);
    gc->downButton->onClick.add([] {
        if (ShootSc::instance) ShootSc::instance->ballDowsFunction();
    });
    inFlight->setActive(false);
    fit->inFlightPanel = inFlight;
    buildPowerUpBar(canvasNode, parts, fit, kBarY);

    // Danger warning over the floor line, praise texts, the speed-up badge.
    Node* warning = ui::rect(canvasNode, "warning", {1040, 70}, {0, 560}, kBottom);
    ui::word(warning, "DANGER", 44, palette::kRed);
    warning->setActive(false);
    gc->warning = warning;
    fit->warning = warning;
    const char* praise[3] = {"GREAT!", "AWESOME!", "UNSTOPPABLE!"};
    const Color praiseColor[3] = {palette::kCyan, palette::kPink, palette::kGold};
    for (int i = 0; i < 3; ++i) {
        Node* t = ui::rect(canvasNode, std::string("awesome") + std::to_string(i), {1000, 140}, {0, 0});
        ui::word(t, praise[i], 96, praiseColor[i]);
        t->setActive(false);
        gc->awesomeTexts[static_cast<size_t>(i)] = t;
    }
    auto* igs = canvasNode->addComponent<InGameScript>();
    igs->levelElements = {levelLabel, fit->progressBar, score};
    igs->unlimitedElements = {endless};
    // Each child carries one picture: the badge flash fades them all.
    Node* speed = ui::rect(canvasNode, "speedUp", {300, 90}, {0, 700}, kBottom);
    ui::image(ui::rect(speed, "pill", {300, 90}), "pill", palette::kViolet)->raycastTarget = false;
    ui::word(ui::rect(speed, "text", {280, 80}), "SPEED UP", 40, palette::kText);
    speed->setActive(false);
    igs->speedUpGO = speed;
    fit->speedUpBadge = speed;
    buildTakeBack(buttons, canvasNode, gc, igs);

    auto* wl = canvasNode->addComponent<WinLoseMenuScript>();
    auto* screenSound = canvasNode->addComponent<AudioSource>();
    wl->As = screenSound;
    wl->winSound = AudioClips::get("win");
    wl->starSound = AudioClips::get("star");
    wl->loseSound = AudioClips::get("lose");
    wl->glassSound = AudioClips::get("glass");
    buildWinScreen(canvasNode, gc, wl);
    buildLoseScreen(canvasNode, wl);
    gc->winloseScript = wl;
    // Under the screens, so a pause or a shop opened while it shows covers it.
    Button* newRun = buildRunRestoredNote(canvasNode, gc);
    buildGameScreens(scene, canvasNode, igs, pause->getComponent<Button>(), help->getComponent<Button>(), coins, wl);
    ui::clicks(newRun, canvasNode->getComponent<audioPlayer>());
    buildLevelUnavailablePanel(canvasNode);
    // The counter stays above the screens: the coins of a grant fly into it in sight.
    coins->setAsLastSibling();
}

}  // namespace nv
