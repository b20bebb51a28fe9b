/*
 * Builds the how-to-play screen: five pages, each with a heading, a text and a picture put
 * together from sprites and labels in code. Small drawing helpers serve one picture function per
 * page, and a table pairs each page's words with its picture function. The screen builder walks
 * that table once, creates every page with its dot, leaves the first page active and gives both
 * lists to GuideScript, which the next and back buttons drive. The close button takes the screen
 * off through UIElements and then runs the caller's callback.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/rect_transform.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/text.hpp"
#include "scenes/palette.hpp"
#include "scenes/screen_builders.hpp"
#include "scenes/translations.hpp"
#include "scenes/ui_kit.hpp"
#include "screens/guide_script.hpp"
#include "screens/ui_elements.hpp"

namespace nv {

namespace {

constexpr Vec2 kPanel{920, 1280};
constexpr Vec2 kPicture{800, 560};
constexpr float kPictureY = 200;

// Pieces of the pictures, in the field's own look.
Image* pic(Node* parent, const char* name, const char* sprite, Vec2 size, Vec2 pos, Color c) {
    Image* i = ui::image(ui::rect(parent, name, size, pos), sprite, c);
    // Pieces of a picture never take touches, so a press on the artwork is not caught by it.
    i->raycastTarget = false;
    return i;
}

// Pieces are created back to front, since later siblings draw on top. At size 104 the glow is 156
// wide and the dark fill about 83, so the coloured outline stands around a dark middle. An empty
// `health` leaves the number out, which makes room for the bomb icon on the tiles page.
void brick(Node* parent, Vec2 pos, float size, Color c, const std::string& health) {
    Node* b = ui::rect(parent, "brick", {size, size}, pos);
    pic(b, "glow", "glow", {size * 1.5f, size * 1.5f}, {}, c.withAlpha(0.5f));
    pic(b, "fill", "filled", {size * 0.8f, size * 0.8f}, {}, palette::kNightDeep);
    pic(b, "outline", "outline", {size, size}, {}, c);
    if (!health.empty()) ui::label(ui::rect(b, "health", {size, size}), health, size * 0.42f, palette::kText);
}

void ball(Node* parent, Vec2 pos, float size) {
    pic(parent, "halo", "glow_disc", {size * 2.6f, size * 2.6f}, pos, palette::kText.withAlpha(0.45f));
    pic(parent, "ball", "disc", {size, size}, pos, palette::kText);
}

// A dotted path from `a` to `b`, fading out towards `b` when asked.
void dots(Node* parent, Vec2 a, Vec2 b, bool fade) {
    const float length = (b - a).length();
    // The division is cut to a whole number, so dots stand at least 34 apart, except that a short
    // path still gets two. In the aim picture the path is about 331 long: 331 / 34 gives 9 dots,
    // some 37 apart.
    const int n = std::max(2, static_cast<int>(length / 34.0f));
    // Counting starts at 1, so no dot falls on `a`, where the pictures put the ball, and the last
    // one lands exactly on `b`. With fading, the alpha goes down to 0.4 there.
    for (int i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        const float alpha = fade ? 1.0f - 0.6f * t : 0.9f;
        pic(parent, "dot", "dot", {30, 30}, lerp(a, b, t), palette::kText.withAlpha(alpha));
    }
}

// `icon` and `text` may each be null and are then left out; the pictures pass one of the two.
void tileRing(Node* parent, Vec2 pos, float size, Color c, const char* icon, const char* text) {
    Node* t = ui::rect(parent, "tile", {size, size}, pos);
    pic(t, "glow", "glow_disc", {size * 1.9f, size * 1.9f}, {}, c.withAlpha(0.3f));
    pic(t, "ring", "ring", {size, size}, {}, c);
    if (icon) pic(t, "icon", icon, {size * 0.55f, size * 0.55f}, {}, c);
    if (text) ui::label(ui::rect(t, "text", {size, size}), text, size * 0.4f, c);
}

// `tip` is the touched point, not the hand's centre: at size 130 the hand is centred 58.5 below it
// and 6.5 to the right, while the ring sits right on it.
void finger(Node* parent, Vec2 tip, float size) {
    // The hand's fingertip sits 0.45 of its size above and a little left of its centre.
    pic(parent, "touch", "ring_thin", {size * 0.5f, size * 0.5f}, tip, palette::kText.withAlpha(0.6f));
    pic(parent, "hand", "hand", {size, size}, tip + Vec2{size * 0.05f, -size * 0.45f}, palette::kText);
}

// The box is 190 wide, the same as the column step of the tiles picture, so neighbouring tags meet
// without overlapping.
void tag(Node* parent, const std::string& english, Vec2 pos, Color c, float size = 24) {
    ui::word(ui::rect(parent, "tag", {190, 40}, pos), english, size, c);
}

void aimPicture(Node* p) {
    const float ys = 170;
    const Color bands[5] = {palette::kCyan, palette::kLime, palette::kYellow, palette::kLime, palette::kCyan};
    const char* health[5] = {"3", "5", "2", "4", "1"};
    // Centres run from -260 to 260 in steps of 130, which leaves 26 between bricks 104 wide.
    for (int i = 0; i < 5; ++i) brick(p, {-260.0f + 130.0f * static_cast<float>(i), ys}, 104, bands[i], health[i]);
    // The ghost ball ends the path against the second brick: that brick's lower edge is at 170 -
    // 52 = 118, and the ring, 34 across, reaches up to 121.
    const Vec2 from{0, -205}, ghost{-118, 104};
    dots(p, from, ghost, true);
    pic(p, "ghost", "ring", {34, 34}, ghost, palette::kText.withAlpha(0.75f));
    ball(p, from, 34);
    // The finger goes on last, over the dots, a little before the middle of the path.
    finger(p, lerp(from, ghost, 0.45f), 130);
}

void bouncePicture(Node* p) {
    for (float x : {-380.0f, 380.0f}) pic(p, "wall", "white", {6, 500}, {x, 0}, palette::kFieldLine.withAlpha(0.9f));
    // The corners are fixed numbers tied to the pieces around them: `wall` is 7 short of the right
    // wall's inner face at 377, and `hit` is 3 below the first brick's lower edge at 172 - 52 =
    // 120. Moving a wall or a brick means moving these too. Only the last leg fades, to show the
    // ball flying on.
    const Vec2 a{-70, -205}, wall{370, -20}, hit{160, 117}, away{-230, -150};
    dots(p, a, wall, false);
    dots(p, wall, hit, false);
    dots(p, hit, away, true);
    brick(p, {160, 172}, 104, palette::kYellow, "2");
    brick(p, {30, 172}, 104, palette::kLime, "4");
    pic(p, "spark", "star", {40, 40}, hit + Vec2{0, 4}, palette::kGold);
    ui::label(ui::rect(p, "minus", {120, 50}, {250, 230}), "-1", 40, palette::kGold);
    ball(p, a, 34);
    ball(p, away, 30);
}

void tilesPicture(Node* p) {
    const float y = 60;
    // The same four columns place the tiles, the bomb brick and the tags, so entry i of each list
    // below describes column i.
    const float xs[4] = {-285, -95, 95, 285};
    tileRing(p, {xs[0], y}, 120, palette::kGreen, nullptr, "+1");
    // The lightning tile hints the line it strikes.
    pic(p, "beam", "white", {8, 170}, {xs[1], y + 160}, palette::kYellow.withAlpha(0.45f));
    tileRing(p, {xs[1], y}, 120, palette::kYellow, "bolt", nullptr);
    tileRing(p, {xs[2], y}, 120, palette::kViolet, "arrow", nullptr);
    brick(p, {xs[3], y}, 124, palette::kBomb, "");
    pic(p, "bomb", "bomb", {64, 64}, {xs[3], y + 6}, Color::white());
    const char* tags[4] = {"MORE BALLS", "LIGHTNING", "LAUNCHER", "BOMB"};
    const Color colors[4] = {palette::kGreen, palette::kYellow, palette::kViolet, palette::kBomb};
    for (int i = 0; i < 4; ++i) tag(p, tags[i], {xs[i], y - 120}, colors[i]);
    ball(p, {-285, -190}, 30);
    // The path stops 10 below the first ring, whose lower edge is at 60 - 60 = 0.
    dots(p, {-285, -190}, {-285, -10}, false);
}

void powerUpsPicture(Node* p) {
    const float xs[4] = {-285, -95, 95, 285};
    const char* icons[4] = {"clear_row", "bomb", "bounce", "more_balls"};
    const char* tags[4] = {"CLEAR ROW", "BOMB", "BOUNCE", "MORE BALLS"};
    for (int i = 0; i < 4; ++i) {
        // The icon and the tag are children of the slot, so their positions count from its centre.
        // Slots 172 wide on a step of 190 leave 18 between them.
        Node* slot = ui::rect(p, "slot", {172, 210}, {xs[i], 0});
        ui::image(slot, "panel", palette::kNightDeep)->raycastTarget = false;
        pic(slot, "edge", "panel_outline", {172, 210}, {}, palette::kPanelEdge);
        pic(slot, "icon", icons[i], {104, 104}, {0, 20}, Color::white());
        tag(slot, tags[i], {0, -70}, palette::kText, 21);
    }
}

void starsPicture(Node* p) {
    Node* bar = ui::rect(p, "bar", {560, 34}, {0, 170});
    ui::image(bar, "pill", palette::kNightDeep)->raycastTarget = false;
    // The fill covers -274 to 106 inside a bar that spans -280 to 280. The stars at -258 and 93
    // lie on it and are gold, while the one at 280 is past its end and stays dim. A change to the
    // fill's width needs the star colours checked as well.
    Node* fill = ui::rect(bar, "fill", {380, 22}, {-84, 0});
    ui::image(fill, "pill", palette::kCyan)->raycastTarget = false;
    const float xs[3] = {-258, 93, 280};
    for (int k = 0; k < 3; ++k)
        pic(bar, "star", "star", {76, 76}, {xs[k], 0}, k < 2 ? palette::kGold : palette::kPanelEdge);
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 4; ++i)
            brick(p, {-195.0f + 130.0f * static_cast<float>(i), 40.0f - 112.0f * static_cast<float>(row)}, 92,
                  row == 0 ? palette::kOrange : palette::kRed, row == 0 ? "6" : "9");
    pic(p, "slide", "arrow", {70, 70}, {330, -20}, palette::kTextDim);
    // `pic` returns the image, so its node is fetched by name to be turned half way round.
    p->find("slide")->setLocalRotation(180);
    pic(p, "bottomLine", "white", {760, 6}, {0, -190}, palette::kRed.withAlpha(0.9f));
    ui::word(ui::rect(p, "danger", {300, 44}, {0, -230}), "DANGER", 32, palette::kRed);
}

// One row of the page table. `draw` gets the picture frame and places its pieces around the
// frame's centre.
struct Page {
    const char* title;
    const char* text;
    void (*draw)(Node*);
};

}  // namespace

// Returns the screen inactive and also stores it in the kit's stack. `closed` may be empty, as it
// is when the menu builds this screen.
Node* buildGuideScreen(const ScreenKit& kit, std::function<void()> closed) {
    const Page pages[] = {
        {"AIM", "Drag on the field: the dotted line\nshows the way the balls will go.\nLift your finger to shoot.",
         aimPicture},
        {"BOUNCES", "Balls bounce off walls and bricks.\nEvery hit takes one point off a\nbrick; at 0 it breaks.",
         bouncePicture},
        {"TILES", "Fly a ball through a tile to use it.\nBomb bricks blow up their lines\nwhen they break.",
         tilesPicture},
        {"POWER-UPS",
         "Between volleys: clear the bottom\nrow, turn bricks into bombs, bounce\nonce off the floor, or add balls.",
         powerUpsPicture},
        {"STARS",
         "Break bricks to fill the bar: up to\nthree stars. Rows slide down after\nevery volley: keep them off the "
         "line.",
         starsPicture},
    };
    Node* screen = ui::screenPanel(kit.canvas, "Guide", kPanel, {0, 20});
    ui::word(ui::rect(screen, "title", {700, 90}, {0, 560}), "HOW TO PLAY", 60, palette::kCyan);
    auto* guide = screen->addComponent<GuideScript>();
    // The count comes from the table, so a new row there brings its own page and dot and widens
    // the row of dots.
    const int count = static_cast<int>(std::size(pages));
    Node* dotsRow = ui::rect(screen, "dots", {60.0f * static_cast<float>(count), 40}, {0, -420});
    for (int i = 0; i < count; ++i) {
        Node* page = ui::rect(screen, "page" + std::to_string(i + 1), {kPanel.x, kPanel.y});
        Node* frame = ui::rect(page, "picture", kPicture, {0, kPictureY});
        ui::image(frame, "panel", palette::kNightDeep.withAlpha(0.9f))->raycastTarget = false;
        pages[i].draw(frame);
        ui::word(ui::rect(page, "heading", {800, 70}, {0, -135}), pages[i].title, 52, palette::kText);
        ui::word(ui::rect(page, "text", {820, 160}, {0, -265}), pages[i].text, 34, palette::kTextDim,
                 FontStyle::Regular)
            ->setLineSpacing(1.1f);
        // Page and dot must start in agreement: page 0 is the active one and its dot is the grey
        // one. Both lists are filled in table order, so one index serves both.
        page->setActive(i == 0);
        guide->pages.emplace_back(page);
        // Dots are centred on the row: for five pages they stand at -120, -60, 0, 60 and 120.
        Image* dot = ui::image(ui::rect(dotsRow, "dot", {26, 26}, {-30.0f * (count - 1) + 60.0f * i, 0}), "disc",
                               i == 0 ? Color::grey() : Color::white());
        dot->raycastTarget = false;
        guide->dots.push_back(dot);
    }
    Button* prev = ui::wordButton(screen, "prev", "BACK", {300, 104}, {-230, -535}, palette::kPanelEdge);
    Button* next = ui::wordButton(screen, "next", "NEXT", {300, 104}, {230, -535}, palette::kGreen);
    // The handlers keep a Handle instead of the raw pointer, so a press that finds the script gone
    // does nothing.
    Handle<GuideScript> g(guide);
    next->onClick.add([g] {
        if (GuideScript* s = g.get()) s->nextPage();
    });
    prev->onClick.add([g] {
        if (GuideScript* s = g.get()) s->prevPage();
    });
    guide->buttons = {NodeRef(next->node()), NodeRef(prev->node())};

    // The button's centre is 70 in from the panel's top right corner, at 390, 570, which leaves 24
    // between its 92 wide face and the edges.
    Button* close =
        ui::iconButton(screen, "close", "close", 92, {kPanel.x * 0.5f - 70, kPanel.y * 0.5f - 70}, {0.5f, 0.5f});
    Handle<UIElements> stack(kit.stack);
    const NodeRef self(screen);
    // The screen is taken off first, so the callback runs with the guide already closed.
    close->onClick.add([stack, self, closed = std::move(closed)] {
        if (UIElements* s = stack.get()) s->DeActiveElements(self.get());
        if (closed) closed();
    });
    kit.stack->backButtons.emplace_back(screen, close);
    for (Button* b : {prev, next, close}) ui::clicks(b, kit.clicks);
    screen->setActive(false);
    kit.stack->Guide = screen;
    return screen;
}

}  // namespace nv
