/*
 * Fills a given scene and returns pointers to the nodes that tests want to reach. buildNeonScene
 * places the camera first, then the field with its frame, bricks, tiles, balls, aim line and
 * particles, and the interface last, using the small helpers in the neon namespace. Cells and
 * flying balls draw from one number sequence started by the seed, so equal options give an equal
 * layout, while an added or removed draw shifts what comes after it. Field objects are layered by
 * sorting orders from -1 for brick glows to 4 for the particles.
 */
#pragma once
// A scene in the game's look for screenshot tests and the draw benchmark:
// numbered neon bricks under a play-field root scaled 20 times, bright balls,
// the dotted aim line, and an interface of panels, labels, a progress bar and
// buttons. Built from the engine's components the way the game's scenes are.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/camera.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/animation.hpp"
#include "engine/gfx/animation_clips.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/canvas.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/particle_system.hpp"
#include "engine/gfx/slider.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/gfx/sprites.hpp"
#include "engine/gfx/text.hpp"
#include "engine/gfx/tiled_sprite.hpp"

namespace nv::test {

struct NeonSceneOptions {
    // With 9 rows the lowest centre is 2.6 - 8 * 0.62 = -2.36, still above the floor at -2.85; a
    // tenth row would fall below it.
    int rows = 9;           ///< brick rows of 9 cells
    // Compared with a draw from 0 to 0.999, so 0 gives no bricks and 1 fills each cell not kept
    // for a tile.
    float fill = 0.7f;      ///< share of cells holding a brick
    int balls = 12;         ///< balls in flight
    bool interface = true;  ///< panels, labels, buttons
    bool aim = true;        ///< the dotted aim line and ghost ball
    // Has an effect only with at least 4 rows.
    bool tiles = true;      ///< a plus tile and a lightning tile in two cells
    float orthographicSize = 106;
    uint32_t seed = 7;
};

/// The pieces a test looks at.
struct NeonScene {
    Node* field = nullptr;
    // Holds bricks only; the two tiles are not in it.
    std::vector<Node*> bricks;
    // Holds the flying balls; the main ball on the floor is not in it.
    std::vector<Node*> balls;
    Node* canvas = nullptr;
    // Stays null, as canvas does, when the scene is built without the interface.
    Slider* progress = nullptr;
};

namespace neon {

// Cell pitch and brick size in field-local units (the field root is scaled 20).
constexpr float kCell = 0.62f;
// Smaller than the cell pitch by 0.06, which is the gap between neighbouring bricks.
constexpr float kBrick = 0.56f;
constexpr float kBallSize = 0.2f;
// Field-local height of the top row's centre and of the floor line.
constexpr float kTopRowY = 2.6f;
constexpr float kFloorY = -2.85f;

// The first limit that fits wins, so each test needs just an upper bound. Health 9 passes 2, 5 and
// 8 and stops at 11; values of 2 or less, zero included, share the first colour, and those above
// 30 the last.
inline Color bandColor(int health) {
    if (health <= 2) return Color::hex(0x22e6ff);
    if (health <= 5) return Color::hex(0xfff04a);
    if (health <= 8) return Color::hex(0xff9a2e);
    if (health <= 11) return Color::hex(0xff3b5c);
    if (health <= 14) return Color::hex(0xff3fb4);
    if (health <= 17) return Color::hex(0xb04dff);
    if (health <= 30) return Color::hex(0x3d7bff);
    return Color::hex(0x8dff4a);
}

// Advances the caller's state, with unsigned arithmetic wrapping at 32 bits by definition. The low
// 8 bits are dropped because they repeat after short periods in this kind of generator. From seed
// 7 the state becomes 1025555898 and the result is 4006077.
inline uint32_t nextRandom(uint32_t& s) {
    s = s * 1664525u + 1013904223u;
    return s >> 8;
}

/// A brick laid out as the game's brick: body (face, outline, glow, flash) and label holder (label).
inline Node* makeBrick(Node* parent, Vec2 pos, int health) {
    const Sprites& sp = Sprites::shared();
    const Color band = bandColor(health);
    Node* brick = parent->createChild("Brick");
    brick->setLocalPosition(pos);
    Node* body = brick->createChild("Body");
    // Scaling the body lets its children be sized as shares of a brick, so the face at 0.83 is
    // about 0.46 field units wide. The label hangs under its own holder and is not affected by
    // this scale.
    body->setLocalScale({kBrick, kBrick, 1});
    Node* face = body->createChild("Face");
    face->setLocalScale({0.83f, 0.83f, 1});
    // The face is the band colour cut to 16 percent plus a small bluish lift, so it stays dark
    // behind the number while still matching the outline.
    face->addComponent<SpriteRenderer>(
        sp.get("filled"), Color{band.r * 0.16f + 0.02f, band.g * 0.16f + 0.02f, band.b * 0.16f + 0.05f, 0.9f});
    body->createChild("Outline")->addComponent<SpriteRenderer>(sp.get("outline"), band);
    // Order -1 puts the glow behind the face and outline, also those of neighbouring bricks it
    // spills onto.
    body->createChild("Glow")->addComponent<SpriteRenderer>(sp.get("glow"), band.withAlpha(0.55f), -1);
    // Starts with alpha 0, so it adds nothing to a brick at rest.
    body->createChild("Flash")->addComponent<SpriteRenderer>(sp.get("filled"), Color::white().withAlpha(0));
    Node* holder = brick->createChild("LabelHolder");
    Node* label = holder->createChild("Label");
    // Font size 30 times 0.009 is 0.27 field units, about half the height of a brick.
    label->setLocalScale({0.009f, 0.009f, 1});
    label->addComponent<Text>(std::to_string(health), 30.0f, FontStyle::Bold);
    auto* anim = brick->addComponent<Animation>();
    anim->addClip(animation_clips::brickHit());
    return brick;
}

// Both anchors are the same point, so the rectangle does not stretch with its parent and size is
// its real size. The position runs from that anchor to the pivot, which makes y negative for
// things hung from a top edge.
inline Node* uiRect(Node* parent, const std::string& name, Vec2 anchor, Vec2 size, Vec2 pos,
                    Vec2 pivot = {0.5f, 0.5f}) {
    Node* n = parent->createChild(name);
    auto* rt = RectTransform::of(n);
    rt->setAnchors(anchor, anchor);
    rt->setPivot(pivot);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(pos);
    return n;
}

inline Node* uiImage(Node* parent, const std::string& name, Vec2 anchor, Vec2 size, Vec2 pos, const char* sprite,
                     Color c, ImageType type = ImageType::Simple) {
    Node* n = uiRect(parent, name, anchor, size, pos);
    n->addComponent<Image>(Sprites::shared().get(sprite), c, type);
    return n;
}

inline Text* uiText(Node* parent, const std::string& name, Vec2 anchor, Vec2 size, Vec2 pos, const std::string& s,
                    float fontSize, FontStyle style, Color c, HAlign h = HAlign::Center) {
    Node* n = uiRect(parent, name, anchor, size, pos);
    auto* t = n->addComponent<Text>(s, fontSize, style, c);
    t->setAlignment(h, VAlign::Middle);
    return t;
}

// Parents are filled before their children and backgrounds come before what lies on them, as later
// siblings are drawn on top. The one field of out written here is progress.
inline void buildInterface(Node* canvas, NeonScene& out) {
    const Color panel = Color::hex(0x141a44);
    const Color line = Color::hex(0x3b4bd8);
    const Color dimText = Color::hex(0x9aa6ff);
    // Top panel.
    Node* top = uiRect(canvas, "ustpanel", {0.5f, 1}, {1080, 400}, {0, 0}, {0.5f, 1});
    top->addComponent<Image>(nullptr, panel);
    for (int i = 0; i < 2; ++i) {
        // The buttons sit at x = 70 and 180 from the panel's left edge, 24 units apart.
        Node* b = uiImage(top, i == 0 ? "pauseButton" : "howtoplayButton", {0, 1}, {86, 86}, {70.0f + i * 110.0f, -90},
                          "ring", line);
        b->addComponent<Button>();
        if (i == 0)
            uiImage(b, "Icon", {0.5f, 0.5f}, {40, 40}, {0, 0}, "pause", Color::white());
        else
            uiText(b, "Q", {0.5f, 0.5f}, {86, 86}, {0, 0}, "?", 44, FontStyle::Bold, Color::white());
    }
    Node* coins = uiImage(top, "ruby", {1, 1}, {250, 72}, {-175, -90}, "pill", Color::hex(0x0d1236), ImageType::Sliced);
    uiImage(coins, "Border", {0.5f, 0.5f}, {250, 72}, {0, 0}, "pill_outline", Color::hex(0xffc400), ImageType::Sliced);
    uiImage(coins, "Coin", {0, 0.5f}, {56, 56}, {38, 0}, "coin", Color::white());
    uiText(coins, "Count", {0.5f, 0.5f}, {150, 60}, {22, 0}, "1 250", 38, FontStyle::Bold, Color::white());
    uiText(top, "pointText", {0.5f, 1}, {600, 50}, {0, -175}, "SCORE 1 480", 38, FontStyle::Regular, dimText);
    uiText(top, "level", {0.5f, 1}, {600, 80}, {0, -235}, "LEVEL 5", 64, FontStyle::Bold, Color::white());
    // Progress bar: a track, a fill driven by the slider, three stars.
    Node* bar =
        uiImage(top, "progressBar", {0.5f, 1}, {600, 30}, {20, -318}, "pill", Color::hex(0x0d1236), ImageType::Sliced);
    uiImage(bar, "Border", {0.5f, 0.5f}, {600, 30}, {0, 0}, "pill_outline", line, ImageType::Sliced);
    Node* fill = bar->createChild("Fill");
    auto* frt = RectTransform::of(fill);
    // Anchored to both corners of the bar, with 8 units taken off each dimension: 592 x 22 in a
    // bar of 600 x 30, before the slider drives it.
    frt->setAnchors({0, 0}, {1, 1});
    frt->setSizeDelta({-8, -8});
    frt->setAnchoredPosition({0, 0});
    // The pivot is on the left edge, the end from which the bar fills.
    frt->setPivot({0, 0.5f});
    fill->addComponent<Image>(Sprites::shared().get("pill"), Color::hex(0x22e6ff), ImageType::Sliced);
    out.progress = bar->addComponent<Slider>();
    // Set before the value, so the slider already has its rectangle when 0.55 arrives.
    out.progress->fillRect = fill;
    out.progress->setValue(0.55f);
    const float starX[3] = {-300, 80, 290};
    for (int i = 0; i < 3; ++i) {
        // A value of 0.55 reaches x = -300 + 0.55 * 600 = 30 on the bar. That passes the star at
        // -300 but not those at 80 and 290, so only the first is lit.
        const bool lit = i == 0;
        uiImage(bar, lit ? "Star" : "StarSlot", {0.5f, 0.5f}, {lit ? 76.0f : 64.0f, lit ? 76.0f : 64.0f}, {starX[i], 4},
                lit ? "star" : "star_outline", lit ? Color::hex(0xffc400) : Color::hex(0x5a66b8));
    }
    // Bottom panel with the power-up bar.
    Node* bottom = uiRect(canvas, "altpanel", {0.5f, 0}, {1080, 400}, {0, 0}, {0.5f, 0});
    bottom->addComponent<Image>(nullptr, panel);
    Node* offer =
        uiImage(bottom, "getBalls", {0, 1}, {200, 64}, {140, -60}, "pill", Color::hex(0x1e9e4a), ImageType::Sliced);
    offer->addComponent<Button>();
    uiText(offer, "Label", {0.5f, 0.5f}, {200, 64}, {0, 0}, "+50 \xE2\x96\xB8", 32, FontStyle::Bold, Color::white());
    Node* undo = uiImage(bottom, "geriAlButton", {1, 1}, {84, 84}, {-110, -60}, "ring", line);
    undo->addComponent<Button>();
    uiImage(undo, "Icon", {0.5f, 0.5f}, {50, 50}, {0, 0}, "rewind", Color::white());
    const char* icons[5] = {"clear_row", "clear_row", "bomb", "bounce", "more_balls"};
    const char* labels[5] = {"100", "100", "x2", "75", "x1"};
    for (int i = 0; i < 5; ++i) {
        // Five buttons of 184 units with centres from -400 to 400 leave gaps of 16 and stay inside
        // the 1080-unit panel.
        Node* b = uiImage(bottom, std::string("powerUp") + std::to_string(i), {0.5f, 0}, {184, 196},
                          {-400.0f + i * 200.0f, 120}, "panel", Color::hex(0x1a2156), ImageType::Sliced);
        b->addComponent<Button>();
        uiImage(b, "Border", {0.5f, 0.5f}, {184, 196}, {0, 0}, "panel_outline", line, ImageType::Sliced);
        uiImage(b, "Icon", {0.5f, 0.5f}, {96, 96}, {0, 28}, icons[i], Color::white());
        // The first character picks the layout: "x2" is shown as a plain count, while "75" is a
        // price and gets a pill with a coin.
        const bool price = labels[i][0] != 'x';
        if (price) {
            Node* tag =
                uiImage(b, "Price", {0.5f, 0}, {124, 44}, {0, 40}, "pill", Color::hex(0x0d1236), ImageType::Sliced);
            uiImage(tag, "Coin", {0, 0.5f}, {30, 30}, {24, 0}, "coin", Color::white());
            uiText(tag, "Text", {0.5f, 0.5f}, {80, 44}, {14, 0}, labels[i], 30, FontStyle::Bold, Color::white());
        } else {
            uiText(b, "Count", {0.5f, 0}, {124, 44}, {0, 40}, labels[i], 36, FontStyle::Bold, Color::white());
        }
    }
    // The bar shows progress and is not meant to be dragged, so its slider does not take input.
    if (out.progress) out.progress->setInteractable(false);
}

}  // namespace neon

/// Builds the scene into `sc`: a camera, the field with bricks and balls, and (optionally) the interface.
inline NeonScene buildNeonScene(Scene& sc, const NeonSceneOptions& o) {
    using namespace neon;
    const Sprites& sp = Sprites::shared();
    NeonScene out;
    // A copy, so the caller's options keep their seed and can be used again.
    uint32_t rng = o.seed;

    Node* cam = sc.createNode("Main Camera");
    cam->setLocalPosition({0, 0, -10});
    // At size 106 a 1080 x 1920 screen is 59.6 world units wide on each side of the centre. The
    // side walls are at 2.83 * 20 = 56.6, so the field just fits.
    cam->addComponent<Camera>(o.orthographicSize);

    out.field = sc.createNode("gamePlay");
    out.field->setLocalScale({20, 20, 1});
    // The frame: thin lines on the walls, the floor and the top line.
    const float halfW = kCell * 4.5f + 0.04f;
    // The walls stand at 2.83, half of nine cells plus a margin of 0.04, and the top line at 2.6 +
    // 0.31 + 0.04 = 2.95, the same margin above the first row.
    const float topY = kTopRowY + kCell * 0.5f + 0.04f;
    const Color frame = Color::hex(0x3b4bd8);
    struct Line {
        Vec2 pos, size;
    };
    for (const Line& l : {Line{{0, kFloorY}, {halfW * 2, 0.018f}}, Line{{0, topY}, {halfW * 2, 0.018f}},
                          Line{{-halfW, (topY + kFloorY) / 2}, {0.018f, topY - kFloorY}},
                          Line{{halfW, (topY + kFloorY) / 2}, {0.018f, topY - kFloorY}}}) {
        Node* n = out.field->createChild("Line");
        n->setLocalPosition(l.pos);
        auto* r = n->addComponent<SpriteRenderer>(sp.white(), frame);
        r->size = l.size;
    }

    Node* cells = out.field->createChild("boxes");
    // Cells (row, column) kept free for the tiles below.
    auto isTileCell = [&o](int row, int col) {
        return o.tiles && o.rows >= 4 && ((row == 2 && col == 2) || (row == 1 && col == 7));
    };
    for (int row = 0; row < o.rows; ++row)
        for (int col = 0; col < 9; ++col) {
            // The draw comes before the tile test, so a cell kept for a tile still uses up one
            // number. A second number is taken only when a brick is placed. With seed 7 the first
            // draw gives 0.077, below 0.7, so the top left cell gets a brick.
            if (static_cast<float>(nextRandom(rng) % 1000) / 1000.0f >= o.fill || isTileCell(row, col)) continue;
            // The top three rows get 1 to 20 and the rest 1 to 9, so a picture shows several
            // colour bands. With seed 7 the first brick gets health 14.
            const int health = 1 + static_cast<int>(nextRandom(rng) % (row < 3 ? 20u : 9u));
            // Column 4 is the middle one at x = 0, which puts the outer columns at -2.48 and 2.48.
            out.bricks.push_back(makeBrick(
                cells, {(static_cast<float>(col) - 4) * kCell, kTopRowY - static_cast<float>(row) * kCell}, health));
        }

    // Tiles: a plus ring and a lightning bolt.
    if (o.tiles && o.rows >= 4) {
        Node* plus = cells->createChild("PlusTile");
        plus->setLocalPosition({-2 * kCell, kTopRowY - 2 * kCell});  // row 2, column 2
        plus->setLocalScale({0.46f, 0.46f, 1});
        plus->addComponent<SpriteRenderer>(sp.get("ring"), Color::hex(0x5be37a));
        Node* pl = plus->createChild("Label");
        pl->setLocalScale({0.017f, 0.017f, 1});
        pl->addComponent<Text>("+1", 30.0f, FontStyle::Bold, Color::white());
        Node* bolt = cells->createChild("LightTile");
        bolt->setLocalPosition({3 * kCell, kTopRowY - kCell});  // row 1, column 7
        bolt->setLocalScale({0.4f, 0.4f, 1});
        bolt->addComponent<SpriteRenderer>(sp.get("bolt"), Color::hex(0xfff04a));
        bolt->createChild("Glow")->addComponent<SpriteRenderer>(sp.get("glow_disc"),
                                                                Color::hex(0xfff04a).withAlpha(0.35f), -1);
    }

    // Balls in flight, spread over the lower field, and the main ball on the floor with its glow.
    const Color ball = Color::hex(0xe8fbff);
    for (int i = 0; i < o.balls; ++i) {
        Node* b = out.field->createChild("Ball");
        // Stays within 2.67 of the middle, so a ball of radius 0.1 does not reach the walls at
        // 2.83. x is drawn before y in a statement of its own, which fixes the order of the two
        // draws; y runs from -2.55 to just under 2.6.
        const float x = (static_cast<float>(nextRandom(rng) % 1000) / 1000.0f - 0.5f) * kCell * 8.6f;
        const float y =
            kFloorY + 0.3f + static_cast<float>(nextRandom(rng) % 1000) / 1000.0f * (kTopRowY - kFloorY - 0.3f);
        b->setLocalPosition({x, y});
        b->setLocalScale({kBallSize, kBallSize, 1});
        b->addComponent<SpriteRenderer>(sp.get("disc"), ball, 2);
        out.balls.push_back(b);
    }
    Node* main = out.field->createChild("MainBall");
    // Half a ball plus 0.01 above the floor's centre line, just clear of the line's own half
    // thickness of 0.009.
    main->setLocalPosition({0.4f, kFloorY + kBallSize * 0.5f + 0.01f});
    main->setLocalScale({kBallSize, kBallSize, 1});
    main->addComponent<SpriteRenderer>(sp.get("disc"), Color::white(), 3);
    Node* glow = main->createChild("Glow");
    // One order below the ball, so the glow shines from behind it.
    glow->addComponent<SpriteRenderer>(sp.get("glow_disc"), Color::hex(0x9feaff).withAlpha(0.7f), 2);
    auto* mainAnim = main->addComponent<Animation>();
    mainAnim->addClip(animation_clips::glowPulse("glow", "0"));
    Node* count = main->createChild("Count");
    // Measured in the ball's scaled units: -1.15 * 0.2 is 0.23 field units below its centre.
    count->setLocalPosition({0, -1.15f});
    count->setLocalScale({0.03f, 0.03f, 1});
    count->addComponent<Text>("x24", 26.0f, FontStyle::Bold, Color::hex(0xdfe6ff));

    if (o.aim) {
        Node* aimParent = main->createChild("aimParent");
        // Undoes the ball's scale of 0.2, so lengths below this node are in field units again.
        // Dots and ghost ball share its rotation and stay in one line.
        aimParent->setLocalScale({1 / kBallSize, 1 / kBallSize, 1});
        aimParent->setLocalRotation(28);
        Node* dots = aimParent->createChild("dotTilling");
        const int n = 24;
        // The strip is 24 * 0.16 = 3.84 long and placed by its middle, so moving it up by half,
        // 1.92, starts it at the ball's centre.
        dots->setLocalPosition({0, static_cast<float>(n) * 0.08f});
        auto* t = dots->addComponent<TiledSprite>(sp.get("dot"), Color::hex(0xdfe6ff), 1);
        t->size = {0.16f, static_cast<float>(n) * 0.16f};
        t->endAlpha = 0.25f;
        Node* ghost = aimParent->createChild("maxBall");
        // The extra 0.1 is the ball's radius, so the ring's near edge touches the end of the dots.
        ghost->setLocalPosition({0, static_cast<float>(n) * 0.16f + 0.1f});
        ghost->setLocalScale({kBallSize, kBallSize, 1});
        ghost->addComponent<SpriteRenderer>(sp.get("ring_thin"), Color::hex(0xdfe6ff), 1);
    }

    // A break effect in the middle of the field, mid-flight.
    Node* fx = out.field->createChild("kirilan kutu");
    fx->setLocalPosition({-1.2f, 0.3f});
    auto* ps = fx->addComponent<ParticleSystem>();
    // Playback is started by the explicit play call below, after the settings are in place.
    ps->playOnAwake = false;
    ps->bursts = {{0, 24}};
    ps->startLifetime = {0.6f, 0.9f};
    ps->startSpeed = {0.8f, 1.6f};
    ps->startSize = {0.05f, 0.1f};
    ps->shapeRadius = 0.1f;
    ps->colorOverLifetimeEnabled = true;
    // Alpha stays at 1 for the first 60 percent of a particle's life and then falls to 0, while
    // the colour shifts the whole time.
    ps->colorOverLifetime =
        Gradient({{Color::hex(0xff3fb4), 0}, {Color::hex(0xfff04a), 1}}, {{1, 0}, {1, 0.6f}, {0, 1}});
    ps->sortingOrder = 4;
    ps->play();
    // Less than the shortest lifetime of 0.6, so no particle has expired yet. At these speeds they
    // have moved 0.2 to 0.4 units from where they started.
    ps->simulate(0.25f);  // caught mid-flight

    if (o.interface) {
        out.canvas = sc.createNode("Canvas");
        out.canvas->addComponent<Canvas>();
        // Passes the result being built, so the slider pointer is filled in before it is returned.
        neon::buildInterface(out.canvas, out);
    }
    return out;
}

}  // namespace nv::test
