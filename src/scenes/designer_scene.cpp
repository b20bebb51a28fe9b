/*
 * Builds the level designer: a grid of tile cells and a tool bar that loads, writes, cleans and
 * plays the level. Each cell carries a desginButton and a health field, while the tool bar works
 * through LevelCreator, which exchanges the whole grid as one seed text. The ball count has its
 * own field in the bar; it is the part of a seed after the last comma, copied out on load and put
 * in again for play. PlaytestSeed carries the seed to the play-test and back, so the grid can be
 * restored when this scene is built again.
 */
#include "scenes/designer_scene.hpp"

#include <charconv>
#include <string>

#include "economy/desgin_button.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/canvas.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/input_field.hpp"
#include "engine/gfx/sprites.hpp"
#include "engine/gfx/text.hpp"
#include "game/level_creator.hpp"
#include "game/level_creator_format.hpp"
#include "game/playtest_seed.hpp"
#include "game/save_data.hpp"
#include "scenes/palette.hpp"
#include "scenes/ui_kit.hpp"

namespace nv {

namespace {

// 9 by 17 gives 153 cells, the same as TileLayout::kLevelCells; the two have to agree.
constexpr int kColumns = 9;
constexpr int kRows = 17;
constexpr float kCellW = 112, kCellH = 88;  // 9 x 112 and 17 x 88 fit the 1080 x 1920 canvas under the tool bar

// The whole text must be a number: from_chars stops at the first character it can't use, so the
// end test turns "12a" into the fallback. Empty text and values too large for an int give it too.
// Negative numbers pass, so a caller that needs a minimum must apply it.
int parseInt(const std::string& s, int fallback) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc{} && end == s.data() + s.size() && !s.empty() ? v : fallback;
}

InputField* numberField(Node* parent, const std::string& name, Vec2 size, Vec2 pos, Vec2 anchor,
                        const std::string& value) {
    Node* f = ui::rect(parent, name, size, pos, anchor);
    ui::image(f, "pill", palette::kNightDeep);
    ui::label(ui::rect(f, "text", size), value, size.y * 0.5f, palette::kText);
    auto* field = f->addComponent<InputField>();
    field->contentType = InputField::ContentType::IntegerNumber;
    // Five characters limit typed values to 99999, well inside the range of an int.
    field->characterLimit = 5;
    field->setText(value);
    return field;
}

}  // namespace

void buildDesignerScene(Scene& scene, World& world) {
    (void)world;
    Node* canvas = scene.createNode("Canvas");
    canvas->addComponent<Canvas>(0);
    Node* services = scene.createNode("designer");
    auto* creator = services->addComponent<LevelCreator>();
    services->addComponent<SaveData>();

    // Palette pictures: empty, the five brick kinds, +1, lightning three ways, launcher, exploding three ways, +2.
    static_assert(desginButton::kPaletteSize == LevelCreatorFormat::kPaletteSize);
    // This list and the colours below run in parallel, 15 entries each: entry 7, the first bolt,
    // goes with yellow. The static_assert compares only the two constants, so a new palette entry
    // needs a line in both lists.
    const std::vector<const Sprite*> sprites = {
        Sprites::named("outline"), Sprites::named("outline"), Sprites::named("outline"), Sprites::named("outline"),
        Sprites::named("outline"), Sprites::named("outline"), Sprites::named("ring"),    Sprites::named("bolt"),
        Sprites::named("bolt"),    Sprites::named("bolt"),    Sprites::named("arrow"),   Sprites::named("bomb"),
        Sprites::named("bomb"),    Sprites::named("bomb"),    Sprites::named("plus")};
    const std::vector<Color> colors = {palette::kPanelEdge.withAlpha(0.5f),
                                       palette::kCyan,
                                       palette::kLime,
                                       palette::kYellow,
                                       palette::kOrange,
                                       palette::kRed,
                                       palette::kGreen,
                                       palette::kYellow,
                                       palette::kGold,
                                       palette::kPink,
                                       palette::kViolet,
                                       palette::kOrange,
                                       palette::kRed,
                                       palette::kPink,
                                       palette::kGreen};

    // The centre is at 60 + 748 = 808 above the canvas bottom, so the grid reaches from 60 to
    // 1556. On a canvas 1920 high the tool bar begins at 1660.
    Node* boxes =
        ui::rect(canvas, "Boxes", {kColumns * kCellW, kRows * kCellH}, {0, 60 + kRows * kCellH * 0.5f}, {0.5f, 0});
    // Cells are made top row first, left to right, the order in which TileLayout counts them.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            // Offsets from the grid's centre: x runs from -448 to 448 and y from 704 in the top
            // row down to -704.
            const Vec2 pos{(c - (kColumns - 1) * 0.5f) * kCellW, ((kRows - 1) * 0.5f - r) * kCellH};
            Node* cell = ui::rect(boxes, "cell", {kCellW - 6, kCellH - 6}, pos);
            Node* picture = ui::rect(cell, "picture", {kCellH - 14, kCellH - 14});
            ui::image(picture, "outline", colors[0]);
            Node* field = ui::rect(cell, "health", {kCellW - 30, 34}, {0, -20});
            ui::image(field, "pill", palette::kNightDeep.withAlpha(0.7f));
            ui::label(ui::rect(field, "text", {kCellW - 30, 34}), "0", 24, palette::kText);
            auto* in = field->addComponent<InputField>();
            in->contentType = InputField::ContentType::IntegerNumber;
            in->characterLimit = 5;  // the highest brick health a level may have
            in->setText("0");
            // A cell starts as the empty tile, palette entry 0, so its health field starts hidden.
            field->setActive(false);
            auto* b = cell->addComponent<desginButton>();
            b->sprites = sprites;
            b->colors = colors;
            b->targetGraphic = Handle<Renderable>(picture->getComponent<Image>());
        }

    // The tool bar: write, clean, load a level, play with a ball count.
    Node* bar = ui::rect(canvas, "toolbar", {1060, 250}, {0, -135}, {0.5f, 1});
    ui::image(bar, "panel", palette::kPanel);
    Text* status = ui::label(ui::rect(bar, "status", {1000, 44}, {0, -95}),
                             "Left click: next tile, right click: back. Type a health in a cell.", 26,
                             palette::kTextDim, FontStyle::Regular);
    InputField* balls = numberField(bar, "balls", {130, 70}, {200, 20}, {0.5f, 0.5f}, "10");
    ui::label(ui::rect(bar, "ballsWord", {150, 40}, {200, 80}), "BALLS", 26, palette::kTextDim);
    InputField* level = numberField(bar, "level", {130, 70}, {-440, 20}, {0.5f, 0.5f}, "1");
    ui::label(ui::rect(bar, "levelWord", {150, 40}, {-440, 80}), "LEVEL", 26, palette::kTextDim);

    Button* load = ui::pillButton(bar, "load", "LOAD", {150, 70}, {-290, 20}, palette::kBlue);
    load->onClick.add([creator, level, balls, status] {
        SaveData* data = SaveData::instance;
        // The field counts levels from 1 and readJson from 0: "12" reads index 11. Text that is
        // not a number reads index 0.
        const int index = parseInt(level->text(), 1) - 1;
        // A missing SaveData is turned into a failed result, so it ends in the same message as a
        // level that can't be read.
        auto seed =
            data ? data->readJson(index)
                 : LevelResult<std::string>(LevelError{LevelProblem::MissingFile, "no level reader in the scene"});
        // value() is reached only when the read succeeded. On either failure the ball field keeps
        // its old count.
        if (!seed.ok() || !creator->loadSeed(seed.value())) {
            status->setText("Level " + level->text() + " could not be loaded (see the log)");
            return;
        }
        const std::string& s = seed.value();
        // A seed ending in ",25" puts 25 in the field. Without a comma, npos + 1 wraps to 0 and
        // the whole text is taken.
        balls->setText(s.substr(s.find_last_of(',') + 1));
        status->setText("Loaded level " + level->text());
    });
    Button* write = ui::pillButton(bar, "write", "WRITE", {150, 70}, {-130, 20}, palette::kGreen);
    write->onClick.add([creator, status] {
        creator->writeLevelSeed();
        status->setText("Seed written to the log (and the clipboard)");
    });
    Button* clean = ui::pillButton(bar, "clean", "CLEAN", {150, 70}, {30, 20}, palette::kOrange);
    clean->onClick.add([creator, status] {
        creator->deleteUnnecessaryBoxes();
        status->setText("Unneeded cells marked");
    });
    Button* play = ui::pillButton(bar, "play", "PLAY", {150, 70}, {360, 20}, palette::kPink);
    play->onClick.add([creator, balls, services] {
        // Uses the same call as WRITE, so playing also does whatever writing a seed does.
        const std::string cells = creator->writeLevelSeed();
        // Text that is not a number gives 10 balls, and 0 or less is raised to 1. The seed is set
        // before the load is requested, so it is there for the next scene.
        PlaytestSeed::set(LevelCreatorFormat::withBallCount(cells, std::max(1, parseInt(balls->text(), 10))));
        services->world()->scenes().loadSceneAsync(2, LoadMode::Single);
    });

    // Back from a play-test: the grid shows what was played.
    if (const auto& seed = PlaytestSeed::get()) {
        // Left for the creator as pendingSeed, unlike the LOAD button, which calls loadSeed at
        // once.
        creator->pendingSeed = *seed;
        balls->setText(seed->substr(seed->find_last_of(',') + 1));
        // Cleared after both uses, since seed may refer to the stored text itself. Clearing also
        // keeps a later visit from bringing this grid back.
        PlaytestSeed::clear();
    }
}

}  // namespace nv
