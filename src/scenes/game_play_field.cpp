#include <string>

#include "economy/ball_skins.hpp"
#include "engine/core/box_collider_2d.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/circle_collider_2d.hpp"
#include "engine/core/rigidbody_2d.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/animation.hpp"
#include "engine/gfx/animation_clips.hpp"
#include "engine/gfx/audio_clips.hpp"
#include "engine/gfx/audio_source.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/gfx/sprites.hpp"
#include "engine/gfx/text.hpp"
#include "engine/gfx/tiled_sprite.hpp"
#include "field/aiming.hpp"
#include "field/ball_script.hpp"
#include "field/bottomwall_sc.hpp"
#include "field/boxes_script.hpp"
#include "field/shoot_sc.hpp"
#include "game/game_controller.hpp"
#include "scenes/game_scene_parts.hpp"
#include "scenes/palette.hpp"

namespace nv {

namespace {

using namespace field_geometry;

SpriteRenderer* sprite(Node* n, const char* name, Vec2 size, Color c, int order) {
    auto* s = n->addComponent<SpriteRenderer>(Sprites::named(name), c, order);
    s->size = size;
    return s;
}

// A solid wall: a box collider on the default layer, the same layer as bricks, so balls and the aim see it.
bottomwallSc* makeWall(Node* root, const char* name, Vec2 centre, Vec2 size, bool floor, SpriteRenderer* flash) {
    Node* w = root->createChild(name);
    w->setLocalPosition({centre.x, centre.y, 0});
    w->addComponent<BoxCollider2D>(size);
    w->addComponent<Rigidbody2D>(BodyType::Static);
    auto* sc = w->addComponent<bottomwallSc>();
    sc->bottomwall = floor;
    sc->sprite = flash;
    return sc;
}

// One skin of ball: a bright disc with a soft round halo and the skin's core or ring, the bouncing-ball indicator
// as its last child.
Node* makeBallTemplate(Node* holder, const std::string& name, const BallSkin& skin) {
    const Color c = skin.body;
    Node* b = holder->createChild(name);
    b->tag = "ball";
    b->layer = physics_layer::kBall;
    Node* halo = b->createChild("halo");
    sprite(halo, "glow_disc", {0.56f, 0.56f}, skin.glow().withAlpha(0.4f), layer_order::kBallHalo);
    Node* disc = b->createChild("disc");
    sprite(disc, "disc", {0.2f, 0.2f}, c, layer_order::kBall);
    if (skin.pattern == BallSkin::Pattern::Core)
        sprite(b->createChild("core"), "disc", {0.1f, 0.1f}, skin.accent, layer_order::kBall);
    if (skin.pattern == BallSkin::Pattern::Ring)
        sprite(b->createChild("ring"), "ring", {0.19f, 0.19f}, skin.accent, layer_order::kBall);
    Node* bounce = b->createChild("bounceMark");
    sprite(bounce, "ring", {0.3f, 0.3f}, palette::kCyan, layer_order::kBall);
    bounce->setActive(false);
    auto* rb = b->addComponent<Rigidbody2D>(BodyType::Dynamic);
    (void)rb;
    b->addComponent<CircleCollider2D>(kBallRadius);
    b->addComponent<ballScript>();
    return b;
}

// The main ball's look: the disc, the count label, the bouncing-ball ring and the glow, children in that order.
Text* addMainBallLook(Node* ball) {
    sprite(ball, "disc", {0.2f, 0.2f}, Color::hex(0xeafcff), layer_order::kBall);
    Node* label = ball->createChild("count");
    label->setLocalPosition({0, -0.2f, 0});
    label->setLocalScale({0.0075f, 0.0075f, 1});
    auto* countText = label->addComponent<Text>("x1", 36, FontStyle::Bold, palette::kText);
    countText->sortingOrder = layer_order::kLabel;
    Node* bounceGlow = ball->createChild("bounceGlow");
    sprite(bounceGlow, "ring", {0.32f, 0.32f}, palette::kCyan, layer_order::kBall);
    bounceGlow->setActive(false);
    Node* glow = ball->createChild("glow");
    sprite(glow, "glow_disc", {0.64f, 0.64f}, Color::hex(0xeafcff).withAlpha(0.4f), layer_order::kBallHalo);
    return countText;
}

}  // namespace

void buildFieldFrame(World& world, Scene& scene, GameSceneParts& parts) {
    // Balls never meet: a flying ball passes through one lying on the floor or being gathered.
    world.physics().ignoreLayerCollision(physics_layer::kBall, physics_layer::kBall);
    Node* cam = scene.createNode("Main Camera");
    cam->setLocalPosition({0, kCameraY, 0});
    cam->addComponent<Camera>(kCameraHalfHeight);

    // A soft light behind the field, as wide as a 16:9 view; the fitting widens or narrows it to the screen.
    Node* backdrop = scene.createNode("background");
    backdrop->setLocalPosition({0, kRootScale * (kFloorY + kTopLineY) * 0.5f, 0});
    sprite(backdrop, "glow_disc", {2 * kCameraHalfHeight / kDesignAspect, 2 * kCameraHalfHeight},
           palette::kBlue.withAlpha(0.16f), layer_order::kBackground);
    parts.background = backdrop;

    Node* root = scene.createNode("gamePlay");
    root->setLocalScale({kRootScale, kRootScale, 1});
    parts.gamePlay = root;

    // The field's dark floor plate behind the bricks.
    Node* plate = root->createChild("fieldPlate");
    plate->setLocalPosition({0, (kFloorY + kTopLineY) * 0.5f, 0});
    sprite(plate, "white", {2 * kWallX, kTopLineY - kFloorY}, palette::kNightDeep.withAlpha(0.55f),
           layer_order::kFieldBack);

    constexpr float kWallThickness = 1.0f;  // thick walls: a fast ball can never step past one
    const float midY = (kFloorY + kTopLineY) * 0.5f;
    const float height = kTopLineY - kFloorY + 2 * kWallThickness;
    auto flashLine = [&](const char* name, Vec2 pos, Vec2 size) {
        Node* n = root->createChild(name);
        n->setLocalPosition({pos.x, pos.y, 0});
        return sprite(n, "white", size, palette::kFieldLine.withAlpha(0.0f), layer_order::kFieldBack + 1);
    };
    SpriteRenderer* leftFlash = flashLine("leftFlash", {-kWallX + 0.02f, midY}, {0.04f, kTopLineY - kFloorY});
    SpriteRenderer* rightFlash = flashLine("rightFlash", {kWallX - 0.02f, midY}, {0.04f, kTopLineY - kFloorY});
    SpriteRenderer* topFlash = flashLine("topFlash", {0, kTopLineY - 0.02f}, {2 * kWallX, 0.04f});
    makeWall(root, "leftWall", {-kWallX - kWallThickness * 0.5f, midY}, {kWallThickness, height}, false, leftFlash);
    makeWall(root, "rightWall", {kWallX + kWallThickness * 0.5f, midY}, {kWallThickness, height}, false, rightFlash);
    makeWall(root, "topWall", {0, kTopLineY + kWallThickness * 0.5f}, {2 * kWallX + 2 * kWallThickness, kWallThickness},
             false, topFlash);
    parts.floor = makeWall(root, "bottomWall", {0, kFloorY - kWallThickness * 0.5f},
                           {2 * kWallX + 2 * kWallThickness, kWallThickness}, true, nullptr);

    // The base wall: tiles that come down to the floor line vanish there.
    Node* base = root->createChild("baseWall");
    base->tag = "baseWall";
    base->layer = physics_layer::kBaseWall;
    base->setLocalPosition({0, kFloorY + 0.25f, 0});
    base->addComponent<BoxCollider2D>(Vec2{2 * kWallX, 0.5f})->setTrigger(true);
    base->addComponent<Rigidbody2D>(BodyType::Static);

    // Edge markers the interface is laid out from.
    auto marker = [&](const char* name, Vec2 p) {
        Node* n = root->createChild(name);
        n->setLocalPosition({p.x, p.y, 0});
        return NodeRef(n);
    };
    parts.altCizgi = marker("altCizgi", {0, kFloorY});
    parts.ustCizgi = marker("ustCizgi", {0, kTopLineY});
    parts.sagCizgi = marker("sagCizgi", {kWallX, midY});
    parts.solCizgi = marker("solCizgi", {-kWallX, midY});
}

ShootSc* buildLauncher(GameSceneParts& parts) {
    Node* root = parts.gamePlay;
    // The main ball at the launch point: launcher, label, glow.
    Node* main = root->createChild("mainBall");
    main->setLocalPosition({0, kFloorY + kBallRadius + 0.005f, 0});  // just clear of the floor
    Text* countText = addMainBallLook(main);
    auto* glowAnim = main->addComponent<Animation>();
    // Child 2 is the glow (the label, the bouncing-ball ring and the glow come first, in that order).
    glowAnim->addClip(animation_clips::glowPulse("glow", "2", 1.0f, 1.5f, 0.4f, 0.9f, 0.5f, false));

    Node* container = root->createChild("balls");
    container->setLocalPosition(main->localPosition());

    auto* shoot = main->addComponent<ShootSc>();
    shoot->ballCountText = countText;
    for (int i = 0; i < BallSkins::kCount; ++i) {
        shoot->ballSprites.push_back(Sprites::named("disc"));
        shoot->ballColors.push_back(BallSkins::of(i).body);
    }
    shoot->ballTemplates = parts.ballTemplates;
    shoot->balls = container;
    shoot->bottomwallsc = parts.floor;
    // What stays at the launch point to count a volley down: the look alone, so a copy never launches or aims.
    Node* countdown = parts.templates->createChild("countdownBall");
    addMainBallLook(countdown);
    shoot->countdownBall = countdown;
    parts.launcher = shoot;
    parts.floor->shootsc = shoot;
    return shoot;
}

void buildPlayField(World& world, Scene& scene, GameSceneParts& parts) {
    buildFieldFrame(world, scene, parts);
    Node* root = parts.gamePlay;

    // The game controller sits in the field so the brick field it creates is scaled with it.
    Node* controllerNode = root->createChild("GameController");
    parts.controller = controllerNode->addComponent<GameController>();
    Node* sounds = controllerNode->createChild("brickSounds");
    auto* as1 = sounds->addComponent<AudioSource>();
    auto* as2 = sounds->addComponent<AudioSource>();

    // Ball templates per skin.
    for (int i = 0; i < BallSkins::kCount; ++i)
        parts.ballTemplates.emplace_back(
            makeBallTemplate(parts.templates, "ball" + std::to_string(i), BallSkins::of(i)));

    ShootSc* shoot = buildLauncher(parts);
    Node* main = shoot->node();

    // The aim: dotted line, ghost ball, bounce mark.
    Node* aimParent = main->createChild("aimParent");
    Node* dots = aimParent->createChild("dots");
    auto* tiled =
        dots->addComponent<TiledSprite>(Sprites::named("dot"), Color::hex(0xdfe8ff).withAlpha(0.9f), layer_order::kAim);
    tiled->size = {0.16f, 0.16f};
    tiled->endAlpha = 0.25f;
    aimParent->setActive(false);
    Node* ghost = root->createChild("ghostBall");
    sprite(ghost, "ring", {0.2f, 0.2f}, Color::hex(0xdfe8ff).withAlpha(0.8f), layer_order::kAim);
    ghost->setActive(false);
    Node* bounceMark = root->createChild("bounceMark");
    Node* dash = bounceMark->createChild("dash");
    dash->setLocalPosition({0, 0.18f, 0});
    auto* dashes = dash->addComponent<TiledSprite>(Sprites::named("dash"), Color::hex(0xdfe8ff).withAlpha(0.7f),
                                                   layer_order::kAim);
    dashes->size = {0.1f, 0.3f};
    bounceMark->setActive(false);
    Node* launcherMark = root->createChild("launcherMark");
    sprite(launcherMark, "ring", {0.56f, 0.56f}, Color::hex(0xdfe8ff).withAlpha(0.8f), layer_order::kAim);
    launcherMark->setActive(false);
    auto* aim = main->addComponent<Aiming>();
    aim->stopAtTriggers = 1u << physics_layer::kLauncherTile;
    aim->launcherMark = launcherMark;
    aim->dotTilling = tiled;
    aim->aimParent = aimParent;
    aim->newParent = bounceMark;
    aim->maxBall = ghost;
    aim->ustCizgi = parts.ustCizgi;
    aim->altCizgi = parts.altCizgi;
    aim->shootsc = shoot;
    parts.aiming = aim;

    GameController* gc = parts.controller;
    gc->mainBall = main;
    Node* effects = scene.createNode("effects");
    gc->particlesParent = effects;
    parts.brickSound1 = as1;
    parts.brickSound2 = as2;
}

}  // namespace nv
