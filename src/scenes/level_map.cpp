#include <string>

#include "economy/level_manager.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/gfx/animation.hpp"
#include "engine/gfx/animation_clips.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/canvas.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/scroll_view.hpp"
#include "engine/gfx/text.hpp"
#include "scenes/ads_scene.hpp"
#include "scenes/menu_scene.hpp"
#include "scenes/palette.hpp"
#include "scenes/ui_kit.hpp"

namespace nv {

namespace {

constexpr float kViewportW = 1040;
constexpr float kViewportH =
    1920 - 300 - 360 - kBannerHeight;  // on the 1080 x 1920 reference screen, between the bands
constexpr float kRowPitch = 214;
constexpr float kButton = 168;
constexpr float kColumnPitch = 196;
// The content is as tall as makes one row exactly kRowStep of the scroll range.
constexpr float kScrollRange = kRowPitch / LevelPaging::kRowStep;
constexpr float kContentH = kViewportH + kScrollRange;
constexpr float kPad = (kContentH - kRowPitch * LevelPaging::kRows) * 0.5f;
// A page move shifts the levels by 14 rows; these positions keep the same levels in view.
constexpr float kPageRows = static_cast<float>(LevelPaging::kPageStep / LevelPaging::kColumns);
constexpr float kDown = kPageRows * kRowPitch / kScrollRange;
constexpr float kUp = 1.0f - kDown;

float columnX(int place) { return kColumnPitch * (static_cast<float>(place) - 2.0f); }

void levelButton(Node* row, int place) {
    Node* b = ui::rect(row, "level" + std::to_string(place + 1), {kButton, kButton}, {columnX(place), 0});
    auto* face = ui::image(ui::rect(b, "background", {kButton, kButton}), "cell", Color{0.45f, 0.5f, 0.75f, 1});
    ui::label(ui::rect(b, "number", {kButton, 80}, {0, 18}), "1", 60, palette::kText);
    ui::image(ui::rect(b, "lock", {66, 66}, {0, 4}), "lock", palette::kPanelEdge)->raycastTarget = false;
    ui::image(ui::rect(b, "unlocked", {kButton * 1.04f, kButton * 1.04f}), "outline", palette::kCyan)->raycastTarget =
        false;
    Node* stars = ui::rect(b, "stars", {150, 44}, {0, -42});
    for (int k = 0; k < 3; ++k)
        ui::image(ui::rect(stars, "slot" + std::to_string(k), {38, 38}, {-40.0f + 40.0f * k, 0}), "star",
                  palette::kPanelEdge)
            ->raycastTarget = false;
    for (int k = 0; k < 3; ++k)
        ui::image(ui::rect(stars, "star" + std::to_string(k), {40, 40}, {-40.0f + 40.0f * k, 0}), "star",
                  palette::kGold)
            ->raycastTarget = false;
    Node* gift = ui::rect(b, "gift", {52, 52}, {58, 58});
    ui::image(gift, "gift", Color::white())->raycastTarget = false;
    gift->setActive(false);
    auto* button = b->addComponent<Button>();
    button->targetGraphic = face;
    button->colors.disabled = Color::white();  // a locked level shows its lock and its own dim face, not a grey tint
}

}  // namespace

LevelManager* buildLevelMap(Node* parent, float topBand, float bottomBand) {
    // Between the title band and the bottom band: as tall as the screen allows (1260 on a 16:9 screen).
    Node* map = ui::rect(parent, "levelMap", {kViewportW, kViewportH});
    auto* mapRect = RectTransform::of(map);
    mapRect->setAnchors({0.5f, 0}, {0.5f, 1});
    mapRect->setSizeDelta({kViewportW, -(topBand + bottomBand)});
    mapRect->setAnchoredPosition({0, (bottomBand - topBand) * 0.5f});
    auto* lm = map->addComponent<LevelManager>();
    Node* viewport = ui::rect(map, "viewport", {kViewportW, kViewportH});
    RectTransform::of(viewport)->stretchToParent();
    ui::image(viewport, "white", Color{0, 0, 0, 0});  // touches between the buttons scroll too
    viewport->addComponent<RectMask>();
    Node* content = viewport->createChild("content");
    auto* rt = RectTransform::of(content);
    rt->setAnchors({0, 1}, {1, 1});
    rt->setPivot({0.5f, 1});
    rt->setSizeDelta({0, kContentH});
    rt->setAnchoredPosition({0, 0});
    const auto pulse = animation_clips::glowPulse("glow", "", 1.0f, 1.06f, 0.45f, 0.95f, 1.6f, true);
    for (int r = 0; r < LevelPaging::kRows; ++r) {
        // From the content's top: a content grown for a taller screen gets its extra room below the last row.
        Node* row = ui::rect(content, "row" + std::to_string(r + 1), {kViewportW, kRowPitch},
                             {0, -kPad - kRowPitch * (static_cast<float>(r) + 0.5f)}, {0.5f, 1});
        for (int place = 0; place < LevelPaging::kColumns; ++place) {
            // The glow picture's lit square is two thirds of it: the size of the button, which hides it.
            Node* glow = ui::rect(row, "glow" + std::to_string(place + 1), {kButton * 1.5f, kButton * 1.5f},
                                  {columnX(place), 0});
            ui::image(glow, "glow", palette::kYellow)->raycastTarget = false;
            // A wide, faint round halo carries the light further than the tight square bloom can.
            ui::image(ui::rect(glow, "halo", {kButton * 2.4f, kButton * 2.4f}), "glow_disc",
                      palette::kYellow.withAlpha(0.3f))
                ->raycastTarget = false;
            auto* anim = glow->addComponent<Animation>();
            anim->addClip(pulse);
            anim->playAutomatically = true;
            glow->setActive(false);
        }
        for (int place = 0; place < LevelPaging::kColumns; ++place) levelButton(row, place);
        lm->satirlar[static_cast<size_t>(r)] = row;
    }
    auto* scroll = viewport->addComponent<ScrollView>();
    scroll->content = content;
    lm->scroll = scroll;
    lm->up = kUp;
    lm->down = kDown;
    lm->rowHeight = kRowPitch;
    lm->bandColors = palette::startColors();
    Handle<LevelManager> self(lm);
    scroll->onValueChanged.add([self](float) {
        if (LevelManager* l = self.get()) l->controllLevelList();
    });
    return lm;
}

}  // namespace nv
