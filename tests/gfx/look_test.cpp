// Pictures for a person to look at (written to the temp folder's nv_gfx_tests/):
// every sprite with its name, an overlay screen over the dimmed game, and a
// clipped scroll view of level buttons. Each also checks what a glance would.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/gfx/dim_background.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/offscreen.hpp"
#include "engine/gfx/scroll_view.hpp"
#include "engine/gfx/sprites.hpp"
#include "engine/gfx/text.hpp"
#include "gfx_test_scene.hpp"
#include "neon_test_scene.hpp"

namespace nv {
namespace {

// An existing folder is fine, as create_directories then does nothing; a folder that cannot be
// made throws and fails the test.
std::string outputPath(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / "nv_gfx_tests";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// Adds the three colour bytes and leaves out the top one, so the result runs from 0 for black to
// 765 for white. The cyan 0x22e6ff gives 34 + 230 + 255 = 519.
int brightness(uint32_t p) { return static_cast<int>(((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff)); }

TEST(Look, EverySpriteWithItsName) {
    const auto names = Sprites::shared().names();
    constexpr int kColumns = 5;
    constexpr float kCellW = 200, kCellH = 200;
    std::vector<Node*> cells;
    test::GfxScene s([&](Scene& sc, World&) {
        Node* canvas = test::makeCanvas(sc);
        for (size_t i = 0; i < names.size(); ++i) {
            // Columns sit at -400, -200, 0, 200 and 400, and rows go down from 870 in steps of
            // 200. Sprite 7 is in column 2 of row 1, at (0, 670). Eight rows, or 40 sprites, fit
            // before the grid runs into the specimen lines below.
            const float x = -430 + kCellW * static_cast<float>(i % kColumns) + 30;
            const float y = 870 - kCellH * static_cast<float>(i / kColumns);
            const Sprite* sp = Sprites::shared().get(names[i]);
            // Sprites with a border get a wide rectangle, so the picture shows whether the corners
            // keep their shape while the middle stretches.
            const bool sliced = sp->border.any();
            Node* pic = test::makeRect(canvas, names[i], sliced ? Vec2{170, 110} : Vec2{140, 140}, {x, y});
            pic->addComponent<Image>(sp, Color::hex(0x22e6ff), sliced ? ImageType::Sliced : ImageType::Simple);
            // These are drawn with white instead of the cyan tint, so that their own colours show.
            const bool coloured = names[i] == "coin" || names[i] == "cell" || names[i] == "chest" ||
                                  names[i] == "gift" || names[i] == "clear_row" || names[i] == "bomb" ||
                                  names[i] == "bounce" || names[i] == "more_balls";
            if (coloured) pic->getComponent<Image>()->color = Color::white();
            Node* label = test::makeRect(canvas, "Name", {kCellW, 40}, {x, y - 95});
            label->addComponent<Text>(names[i], 24, FontStyle::Regular, Color::hex(0xdfe6ff));
            // Labels are left out, so a bright name cannot stand in for a blank picture in the
            // check below.
            cells.push_back(pic);
        }
        // Type specimens: descenders, accents of the game's Turkish words, digits, both weights and alignments.
        const char* lines[3] = {"Bold 0123456789 x24 +50", "Regular gy jq Türkçe İŞĞ ıöç", "Right-aligned 1 250"};
        for (int i = 0; i < 3; ++i) {
            Node* n = test::makeRect(canvas, "Specimen", {1000, 70}, {0, -700.0f - 80.0f * static_cast<float>(i)});
            n->addComponent<Image>(nullptr, Color::hex(0x141a44));
            auto* t = n->addComponent<Text>(lines[i], 48, i == 1 ? FontStyle::Regular : FontStyle::Bold);
            t->setAlignment(i == 2 ? HAlign::Right : HAlign::Left, VAlign::Middle);
        }
    });
    s.world.step();
    Offscreen off(1080, 1920);
    off.draw(s.world);
    EXPECT_TRUE(off.savePng(outputPath("sprites.png")));
    // Every picture shows something bright inside its rectangle.
    for (Node* cell : cells) {
        // worldRect counts y up from the bottom of the screen, while pixel counts rows down from
        // the top, hence 1920 - 1 - y. The first 140 x 140 picture has its lower left corner at
        // (70, 1760), so sampling starts at row 159. Steps of 2 read a quarter of the pixels,
        // enough to find one bright spot.
        const Rect r = cell->getComponent<RectTransform>()->worldRect();
        int best = 0;
        for (int y = 0; y < static_cast<int>(r.h); y += 2)
            for (int x = 0; x < static_cast<int>(r.w); x += 2)
                best = std::max(best,
                                brightness(off.pixel(static_cast<int>(r.x) + x, 1920 - 1 - static_cast<int>(r.y) - y)));
        // The threshold is about a third of white's 765, so a dark or empty rectangle fails and
        // the sprite's name is printed.
        EXPECT_GT(best, 250) << cell->name;
    }
}

TEST(Look, WinScreenOverTheDimmedGame) {
    Node* dim = nullptr;
    test::GfxScene s([&](Scene& sc, World&) {
        test::NeonScene game = test::buildNeonScene(sc, {});
        // The overlay has its own canvas with sorting order 5, so it is placed by that order and
        // not by its position in the hierarchy.
        Node* overlay = test::makeCanvas(sc, 5, "Overlay");
        dim = createDimBackground(overlay, Color{0.01f, 0.02f, 0.06f, 0.72f});
        Node* panel = test::makeRect(overlay, "WinPanel", {860, 900}, {0, 60});
        panel->addComponent<Image>(Sprites::named("panel"), Color::hex(0x141a44), ImageType::Sliced);
        test::makeRect(panel, "Border", {860, 900})
            ->addComponent<Image>(Sprites::named("panel_outline"), Color::hex(0x4a5cff), ImageType::Sliced);
        test::makeRect(panel, "Title", {800, 90}, {0, 330})->addComponent<Text>("LEVEL 5", 76, FontStyle::Bold);
        test::makeRect(panel, "Complete", {800, 70}, {0, 235})
            ->addComponent<Text>("COMPLETE!", 54, FontStyle::Bold, Color::hex(0x8dff4a));
        const float starX[3] = {-220, 0, 220};
        // The middle star is larger and 30 units higher than the other two, and the third is the
        // empty outline.
        for (int i = 0; i < 3; ++i) {
            const float size = i == 1 ? 190.0f : 150.0f;
            test::makeRect(panel, "Star", {size, size}, {starX[i], i == 1 ? 70.0f : 40.0f})
                ->addComponent<Image>(Sprites::named(i < 2 ? "star" : "star_outline"),
                                      i < 2 ? Color::hex(0xffc400) : Color::hex(0x5a66b8));
        }
        test::makeRect(panel, "Score", {800, 60}, {0, -110})
            ->addComponent<Text>("SCORE 3 120", 44, FontStyle::Regular, Color::hex(0xb4bcff));
        const char* labels[3] = {"HOME", "RETRY", "NEXT"};
        const unsigned colours[3] = {0x5b6bff, 0xff8a00, 0x00c853};
        for (int i = 0; i < 3; ++i) {
            // Centres are 260 units apart and the buttons 220 wide, which leaves gaps of 40.
            Node* b = test::makeRect(panel, labels[i], {220, 110}, {-260.0f + 260.0f * static_cast<float>(i), -300});
            b->addComponent<Image>(Sprites::named("pill"), Color::hex(colours[i]), ImageType::Sliced);
            test::makeRect(b, "Label", {220, 110})->addComponent<Text>(labels[i], 42, FontStyle::Bold);
        }
        (void)game;
    });
    s.world.step();
    Offscreen off(1080, 1920);
    off.draw(s.world);
    EXPECT_TRUE(off.savePng(outputPath("win_screen.png")));
    // Outside the panel the game shows through, darkened.
    const uint32_t dimmed = off.pixel(30, 1800);
    // x = 30 is left of the panel, which starts at 110, and also left of the first power-up button
    // at 48. The point therefore shows the bare bottom panel, 0x141a44, whose bytes add up to 114
    // when nothing dims it.
    EXPECT_LT(brightness(dimmed), 60);
    dim->setActive(false);
    // Drawn again without a step in between, so hiding the node must take effect in the drawing
    // itself.
    off.draw(s.world);
    EXPECT_GT(brightness(off.pixel(30, 1800)), brightness(dimmed));
}

TEST(Look, LevelMapInAClippedScrollView) {
    ScrollView* view = nullptr;
    test::GfxScene s([&](Scene& sc, World&) {
        Node* canvas = test::makeCanvas(sc);
        auto* title = test::makeRect(canvas, "Title", {1000, 140}, {0, 780})
                          ->addComponent<Text>("NEON VOLLEY", 110, FontStyle::Bold, Color::hex(0x0b1030));
        title->outlineWidth = 4;
        title->outlineColor = Color::hex(0x22e6ff);
        Node* viewport = test::makeRect(canvas, "Viewport", {1000, 1200}, {0, 0});
        viewport->addComponent<Image>(nullptr, Color::hex(0x0d1236));
        viewport->addComponent<RectMask>();
        Node* content = viewport->createChild("Content");
        auto* crt = RectTransform::of(content);
        // Anchored to the viewport's top edge with the pivot at the top, the content keeps its
        // upper end in place and extends downwards.
        crt->setAnchors({0, 1}, {1, 1});
        crt->setPivot({0.5f, 1});
        // 100 levels in rows of 5 make 20 rows with a pitch of 215, so 4300 units of content
        // behind a window of 1200.
        crt->setSizeDelta({0, 20 * 215.0f});
        crt->setAnchoredPosition({0, 0});
        for (int level = 0; level < 100; ++level) {
            // Level index 7 falls in row 1, column 2, and is placed at (0, -325) from the
            // content's top centre.
            const int row = level / 5, col = level % 5;
            Node* b = content->createChild("Level");
            auto* rt = RectTransform::of(b);
            rt->setAnchors({0.5f, 1}, {0.5f, 1});
            rt->setSizeDelta({156, 156});
            rt->setAnchoredPosition(
                {-380.0f + 190.0f * static_cast<float>(col), -110.0f - 215.0f * static_cast<float>(row)});
            const bool unlocked = level < 13;
            // The integer division gives one colour per row: indexes 0 to 4 use health 1, 5 to 9
            // use 4, and 10 to 12 use 7.
            const Color band = unlocked ? test::neon::bandColor(1 + level / 5 * 3) : Color::hex(0x2a3270);
            b->addComponent<Image>(Sprites::named("panel"), Color::hex(0x111640), ImageType::Sliced);
            test::makeRect(b, "Border", {156, 156})
                ->addComponent<Image>(Sprites::named("panel_outline"), band, ImageType::Sliced);
            if (unlocked)
                test::makeRect(b, "Number", {156, 80}, {0, 14})
                    ->addComponent<Text>(std::to_string(level + 1), 54, FontStyle::Bold);
            else
                test::makeRect(b, "Lock", {70, 70})->addComponent<Image>(Sprites::named("lock"), Color::hex(0x3a4380));
        }
        view = viewport->addComponent<ScrollView>();
        view->content = content;
    });
    s.world.step();
    // A position between the two ends, followed by another frame so that the content has moved
    // before it is drawn.
    view->setNormalizedPosition(0.9f);
    s.world.step();
    Offscreen off(1080, 1920);
    off.draw(s.world);
    EXPECT_TRUE(off.savePng(outputPath("level_map.png")));
    // Just above the viewport's top edge the clipped buttons leave the background untouched.
    const uint32_t above = off.pixel(540 - 380, 1920 - (960 + 600 + 12));
    // The viewport ends at y = 1560 and this point is at 1572, in line with the first column and
    // below the title. A button body of 0x111640 adds up to 103, so even the dark part of an
    // unclipped button would go over the limit.
    EXPECT_LT(brightness(above), 90);
}

}  // namespace
}  // namespace nv
