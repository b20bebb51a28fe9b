/*
 * Builds a demo that plays itself: a walled field of counting bricks, a launcher that keeps firing
 * the same 30 balls, and a small canvas on top. Ball hits lower a brick's count, and at 0 the
 * brick moves the one shared particle burst to its place, plays it and is destroyed. The
 * launcher's volley counter drives the slider, and the button raises the counts of the bricks
 * still standing.
 */
#include "scenes/showcase_scene.hpp"

#include <string>

#include "engine/core/box_collider_2d.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/circle_collider_2d.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/core/rigidbody_2d.hpp"
#include "engine/core/tween_manager.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/canvas.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/particle_system.hpp"
#include "engine/gfx/slider.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/gfx/sprites.hpp"
#include "engine/gfx/text.hpp"
#include "scenes/palette.hpp"
#include "scenes/ui_kit.hpp"

namespace nv {

namespace {

// A brick that counts down when a ball hits it and bursts at 0.
class ShowcaseBrick : public BehaviourOf<ShowcaseBrick> {
public:
    int count = 5;
    Text* label = nullptr;
    ParticleSystem* burst = nullptr;
    void awake() override { label = node()->getComponentInChildren<Text>(true); }
    // The text is written here because the builder sets count only after adding the component. The
    // button's handler also calls this to refresh the label.
    void start() override { show(); }
    void onCollisionEnter(const Collision& c) override {
        // The count test stops further hits from going below 0 and bursting a second time.
        if (!c.node || !c.node->compareTag("ball") || count <= 0) return;
        --count;
        show();
        tweens().punchScale(node(), {0.15f, 0.15f, 0}, 0.2f, 6, 1.0f);
        if (count == 0) {
            if (burst) {
                // The burst node is not a child of the brick, so it goes on playing after the
                // brick is destroyed.
                burst->node()->setPosition(node()->position());
                burst->play();
            }
            world().destroy(node());
        }
    }
    std::string dumpText() const override { return std::to_string(count); }

private:
    void show() {
        if (label) label->setText(std::to_string(count));
    }
};

// Launches a volley of balls, one every 0.05 s, again whenever the last one has been out for a while.
class ShowcaseLauncher : public BehaviourOf<ShowcaseLauncher> {
public:
    std::vector<NodeRef> balls;
    Slider* progress = nullptr;
    int volleys = 0;
    void start() override { startRoutine(volley()); }

private:
    // Runs for as long as the launcher does. All balls of a volley share one random direction
    // within 60 degrees of straight up. Thirty balls take 30 * 0.05 = 1.5 s to leave, and after
    // the 4 s pause the next volley starts, 5.5 s after the previous one.
    Routine volley() {
        for (;;) {
            const float angle = random().range(-60.0f, 60.0f);
            const Vec2 dir = Vec2{0, 1}.rotated(angle);
            // The loop keeps its place in the list across waits, so balls must not be added or
            // removed while the routine runs. A ball whose node is gone is skipped without a wait.
            for (const NodeRef& r : balls) {
                Node* b = r.get();
                if (!b) continue;
                b->setPosition(node()->position());
                b->setActive(true);
                if (auto* rb = b->getComponent<Rigidbody2D>()) {
                    // A ball may still be flying from the last volley; clearing its velocity keeps
                    // that motion from bending the new shot.
                    rb->setVelocity({0, 0});
                    rb->addForce(dir * 12000.0f, ForceMode::Force);
                }
                co_await wait(0.05f);
            }
            ++volleys;
            // Fills by a tenth with each volley and starts over: volley 3 gives 0.3, volley 10
            // gives 0.
            if (progress) progress->setValue(static_cast<float>(volleys % 10) / 10.0f);
            // This wait also makes the routine yield when there are no balls, where the loop would
            // otherwise spin forever.
            co_await wait(4.0f);
        }
    }
};

SpriteRenderer* sprite(Node* n, const char* name, Vec2 size, Color c, int order) {
    auto* s = n->addComponent<SpriteRenderer>(Sprites::named(name), c, order);
    s->size = size;
    return s;
}

}  // namespace

void buildShowcaseScene(Scene& scene, World& world) {
    (void)world;
    Node* cam = scene.createNode("Main Camera");
    cam->setLocalPosition({0, -20, 0});
    cam->addComponent<Camera>(107.0f);
    Node* root = scene.createNode("field");
    // Everything under this node is laid out in field units of 20 world units, so the wall at x =
    // 2.9 stands at 58.
    root->setLocalScale({20, 20, 1});

    auto wall = [&](const char* name, Vec2 c, Vec2 size) {
        Node* w = root->createChild(name);
        w->setLocalPosition({c.x, c.y, 0});
        w->addComponent<BoxCollider2D>(size);
        w->addComponent<Rigidbody2D>(BodyType::Static);
        sprite(w, "white", size, palette::kFieldLine.withAlpha(0.6f), 0);
    };
    // The side walls span y from -4.3 to 1.7, ending on the centre lines of the top and bottom
    // walls, so the corners are closed.
    wall("left", {-2.9f, -1.3f}, {0.1f, 6.0f});
    wall("right", {2.9f, -1.3f}, {0.1f, 6.0f});
    wall("top", {0, 1.7f}, {5.9f, 0.1f});
    wall("bottom", {0, -4.3f}, {5.9f, 0.1f});

    // Kept outside the scaled field, so the burst's speeds and sizes are in world units: a size of
    // 1 is 0.05 field units.
    Node* effects = scene.createNode("effects");
    Node* burstNode = effects->createChild("burst");
    auto* burst = burstNode->addComponent<ParticleSystem>();
    burst->playOnAwake = false;
    burst->bursts = {{0.0f, 24}};
    burst->startLifetime = {0.4f, 0.8f};
    burst->startSpeed = {20.0f, 60.0f};
    burst->startSize = {1.0f, 2.5f};
    burst->sprite = Sprites::named("disc");
    // Particles already in flight stay where they are when the burst is moved to another brick.
    burst->simulationSpace = SimulationSpace::World;
    burst->colorOverLifetimeEnabled = true;
    burst->colorOverLifetime = Gradient({{palette::kOrange, 0}, {palette::kPink, 1}}, {{1, 0}, {0, 1}});

    const std::vector<Color> bands = palette::startColors();
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 9; ++col) {
            // Leaves out every third cell along diagonals: 12 of the 36, so 24 bricks remain.
            if ((row + col) % 3 == 0) continue;
            Node* b = root->createChild("brick");
            b->setLocalPosition({col * 0.625f - 2.5f, 1.0f - row * 0.645f, 0});
            // row * 9 drops out of the remainder, so the count is 3 + col, from 3 to 11. Column 5
            // gives 8, and 8 / 3 = 2 picks yellow. The colour stays as the count falls.
            const int count = 3 + (row * 9 + col) % 9;
            const Color c = bands[static_cast<size_t>(count / 3 % bands.size())];
            // Sorting orders stack the parts: glow 0, fill 1, outline 2, label 3, with the
            // launcher's glow at 4 and the balls at 5.
            sprite(b->createChild("glow"), "glow", {0.87f, 0.87f}, c.withAlpha(0.5f), 0);
            sprite(b->createChild("fill"), "filled", {0.56f, 0.56f}, palette::kNightDeep, 1);
            sprite(b->createChild("face"), "outline", {0.58f, 0.58f}, c, 2);
            Node* label = b->createChild("label");
            label->setLocalScale({0.009f, 0.009f, 1});
            label->addComponent<Text>("0", 34, FontStyle::Bold, palette::kText)->sortingOrder = 3;
            b->addComponent<BoxCollider2D>(Vec2{0.58f, 0.58f});
            b->addComponent<Rigidbody2D>(BodyType::Static);
            auto* brick = b->addComponent<ShowcaseBrick>();
            brick->count = count;
            brick->burst = burst;
        }

    Node* launcherNode = root->createChild("launcher");
    launcherNode->setLocalPosition({0, -4.1f, 0});
    sprite(launcherNode, "disc", {0.2f, 0.2f}, Color::hex(0xeafcff), 5);
    auto* launcher = launcherNode->addComponent<ShowcaseLauncher>();
    for (int i = 0; i < 30; ++i) {
        Node* ball = root->createChild("ball");
        // ShowcaseBrick counts only hits from nodes with this tag.
        ball->tag = "ball";
        ball->layer = 2;
        sprite(ball, "disc", {0.2f, 0.2f}, Color::hex(0xeafcff), 5);
        ball->addComponent<Rigidbody2D>(BodyType::Dynamic);
        ball->addComponent<CircleCollider2D>(0.1f);
        // Balls wait inactive until the launcher places and activates them.
        ball->setActive(false);
        launcher->balls.emplace_back(ball);
    }
    // A routine-driven tween: the launcher's glow breathes.
    Node* glow = launcherNode->createChild("glow");
    sprite(glow, "glow", {0.5f, 0.5f}, Color::hex(0xeafcff).withAlpha(0.6f), 4);
    // Grows for 0.8 s and shrinks for 0.8 s without end.
    world.tweens().scale(glow, {1.4f, 1.4f, 1}, 0.8f).setLoops(-1, LoopType::Yoyo).setEase(Ease::InOutSine);

    Node* canvas = scene.createNode("Canvas");
    canvas->addComponent<Canvas>(0);
    Node* title = ui::rect(canvas, "title", {1000, 100}, {0, -120}, {0.5f, 1});
    ui::label(title, "NEON VOLLEY", 80, palette::kText);
    Node* bar = ui::rect(canvas, "volleys", {640, 40}, {0, -230}, {0.5f, 1});
    ui::image(bar, "pill", palette::kPanel);
    Node* fill = ui::rect(bar, "fill", {620, 26});
    ui::image(fill, "pill", palette::kCyan);
    auto* slider = bar->addComponent<Slider>();
    slider->fillRect = fill;
    // Display only: the launcher sets the value, not the player.
    slider->setInteractable(false);
    launcher->progress = slider;
    Button* again = ui::pillButton(canvas, "again", "NEW BRICKS", {380, 110}, {0, 0}, palette::kGreen);
    RectTransform* rt = again->node()->getComponent<RectTransform>();
    // Moves the button from the centre to the bottom edge. The position is set after the anchors
    // because it is measured from them.
    rt->setAnchors({0.5f, 0}, {0.5f, 0});
    rt->setAnchoredPosition({0, 200});
    again->onClick.add([root]() {
        // Adds 5 to each remaining brick, so 2 becomes 7; the second pass rewrites the labels
        // through start(), as show() is private.
        for (auto* b : root->getComponentsInChildren<ShowcaseBrick>()) b->count += 5;
        for (auto* b : root->getComponentsInChildren<ShowcaseBrick>()) b->start();
    });
}

}  // namespace nv
