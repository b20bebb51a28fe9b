/*
 * Builds the ads canvas with its banner, full-screen ad and consent form, all three hidden, and
 * wires up the services behind them. The mediation and the network work on one HouseAdScreen and
 * on one clock, the mediation's. The view on the canvas keeps the shared objects, while the other
 * components get bare pointers to them, so those objects must stay with the view for as long as
 * the components use them. Button presses go straight to the view.
 */
#include "scenes/ads_scene.hpp"

#include <memory>

#include "engine/core/rect_transform.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/canvas.hpp"
#include "engine/gfx/image.hpp"
#include "scenes/palette.hpp"
#include "scenes/ui_kit.hpp"
#include "screens/house_ad_view.hpp"
#include "sdk/house_ad_screen.hpp"
#include "sdk/local_ad_mediation.hpp"
#include "sdk/local_ad_network.hpp"
#include "sdk/local_consent.hpp"
#include "services/ad_manager.hpp"
#include "services/app_open_ad_manager.hpp"
#include "services/gdrp.hpp"
#include "services/my_app_start.hpp"

namespace nv {

namespace {

constexpr int kAdCanvasOrder = 200;  // above the loading screens: an ad covers everything

// Fills in the view's title, countdown and closeButton; the caller stores the returned root
// itself.
Node* buildHouseAd(Node* canvas, HouseAdView* view) {
    Node* ad = ui::rect(canvas, "HouseAd", {1080, 1920});
    RectTransform::of(ad)->stretchToParent();
    ui::image(ad, "white", palette::kNightDeep);  // takes every touch while the ad is up
    ui::image(ui::rect(ad, "glow", {1500, 1500}, {0, 200}), "glow_disc", palette::kViolet.withAlpha(0.18f))
        ->raycastTarget = false;
    // Anchored to the top left corner, 110 units in on both axes; the close button mirrors it at
    // the top right.
    Node* tag = ui::rect(ad, "tag", {120, 64}, {110, -110}, {0, 1});
    ui::image(tag, "pill", palette::kPanelEdge);
    ui::label(tag, "AD", 36, palette::kTextDim);
    ui::title(ad, {0, 360}, 108);
    view->title = ui::label(ui::rect(ad, "headline", {1000, 90}, {0, 80}), "", 52, palette::kText);
    ui::label(ui::rect(ad, "pitch", {1000, 70}, {0, -20}), "Aim. Launch. Break every brick.", 42, palette::kTextDim,
              FontStyle::Regular);
    view->countdown = ui::label(ui::rect(ad, "countdown", {900, 90}, {0, -260}), "", 60, palette::kGold);
    Button* close = ui::iconButton(ad, "close", "close", 110, {-110, -110}, {1, 1});
    // The bare view pointer holds because the view sits on the canvas, above this button in the
    // tree.
    close->onClick.add([view] { view->closePressed(); });
    view->closeButton = close->node();
    ad->setActive(false);
    return ad;
}

Node* buildBanner(Node* canvas) {
    Node* banner = ui::rect(canvas, "Banner", {1080, kBannerHeight}, {0, kBannerHeight * 0.5f}, {0.5f, 0});
    // With anchors in both bottom corners, the size delta is added to the canvas width. The delta
    // is therefore set again as 0 wide, since the 1080 from above would make the banner that much
    // too wide. The height stays 130 because both anchors have y 0.
    RectTransform::of(banner)->setAnchors({0, 0}, {1, 0});
    RectTransform::of(banner)->setSizeDelta({0, kBannerHeight});
    ui::image(banner, "white", palette::kPanel);
    // The banner's top edge is 65 above its centre; a strip 4 high centred at 63 ends flush with
    // it.
    ui::image(ui::rect(banner, "edge", {1080, 4}, {0, kBannerHeight * 0.5f - 2}), "white", palette::kViolet)
        ->raycastTarget = false;
    Node* tag = ui::rect(banner, "tag", {90, 50}, {-470, 0});
    ui::image(tag, "pill", palette::kPanelEdge);
    ui::label(tag, "AD", 28, palette::kTextDim);
    ui::label(ui::rect(banner, "text", {820, 70}, {40, 0}), "NEON VOLLEY  -  TRY THE ENDLESS MODE", 38, palette::kText);
    banner->setActive(false);
    return banner;
}

// The form has no close button, so it can be left only through one of the two answers, which both
// reach consentAnswered.
Node* buildConsentForm(Node* canvas, HouseAdView* view) {
    Node* form = ui::rect(canvas, "ConsentForm", {1080, 1920});
    RectTransform::of(form)->stretchToParent();
    ui::image(form, "white", Color{0.01f, 0.02f, 0.08f, 0.85f});  // takes every touch until answered
    Node* panel = ui::rect(form, "panel", {900, 820});
    ui::image(panel, "panel", palette::kPanel);
    ui::label(ui::rect(panel, "title", {820, 100}, {0, 300}), "YOUR PRIVACY", 70, palette::kCyan);
    ui::label(ui::rect(panel, "text", {820, 70}, {0, 160}), "Neon Volley shows ads to stay free.", 40, palette::kText,
              FontStyle::Regular);
    ui::label(ui::rect(panel, "text2", {820, 70}, {0, 95}), "May they be picked for you?", 40, palette::kText,
              FontStyle::Regular);
    Button* yes = ui::pillButton(panel, "personalise", "YES, PERSONALISE", {640, 120}, {0, -90}, palette::kGreen);
    yes->onClick.add([view] { view->consentAnswered(true); });
    Button* no = ui::pillButton(panel, "generic", "NO, THANKS", {640, 120}, {0, -250}, palette::kPanelEdge);
    no->onClick.add([view] { view->consentAnswered(false); });
    form->setActive(false);
    return form;
}

}  // namespace

void buildAdsScene(Scene& scene, World& world, const AdSetting& setting, bool autoClose) {
    auto screen = std::make_shared<HouseAdScreen>();
    screen->setAutoClose(autoClose);
    auto mediation = std::make_shared<LocalAdMediation>(setting, *screen);

    Node* canvas = scene.createNode("AdsCanvas");
    auto* c = canvas->addComponent<Canvas>(kAdCanvasOrder);
    c->expand = true;
    auto* view = canvas->addComponent<HouseAdView>();
    view->screen = screen;
    view->mediation = mediation;
    view->bannerRoot = buildBanner(canvas);
    view->adRoot = buildHouseAd(canvas, view);
    // An empty data folder falls back to the working directory.
    view->consent = std::make_shared<LocalConsent>(world.dataFolder.empty() ? "." : world.dataFolder);
    view->consentRoot = buildConsentForm(canvas, view);
    view->autoAnswer = autoClose;
    scene.createNode("GDRP")->addComponent<GDRP>()->consent = view->consent.get();

    // The network's clock callback borrows the mediation without owning it, so the mediation must
    // live as long as the network may ask for the time. The view is given both.
    LocalAdMediation* clock = mediation.get();
    auto network = std::make_shared<LocalAdNetwork>(setting, *screen, [clock] { return clock->elapsed(); });
    view->network = network;
    // Before the ads manager: it asks for the first app-open ad when it starts.
    scene.createNode("AppOpenAdManager")->addComponent<AppOpenAdManager>()->network = network.get();
    auto* manager = scene.createNode("AdManager")->addComponent<AdManager>();
    manager->mediation = mediation.get();
    manager->network = network.get();
    scene.createNode("MyAppStart")->addComponent<MyAppStart>()->mediation = mediation.get();
}

}  // namespace nv
