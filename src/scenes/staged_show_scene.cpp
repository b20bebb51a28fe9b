#include "scenes/staged_show_scene.hpp"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/camera.hpp"
#include "engine/core/circle_collider_2d.hpp"
#include "engine/core/rigidbody_2d.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/audio_clips.hpp"
#include "engine/gfx/audio_source.hpp"
#include "engine/gfx/particle_system.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/gfx/sprites.hpp"
#include "field/ad_ballscript.hpp"
#include "field/box_script.hpp"
#include "field/boxes_script.hpp"
#include "field/shoot_sc.hpp"
#include "game/staged_show.hpp"
#include "scenes/game_scene_parts.hpp"
#include "scenes/palette.hpp"

namespace nv {

namespace {

using namespace field_geometry;

constexpr float kWaypointStep = 0.45f;  // field units between two waypoints: 4.5 units a second
constexpr int kAdBrickRow = 4;          // counted from the lowest row of a level's grid
constexpr int kAdBrickColumn = 4;       // the middle column
// The healths of the two rows above the ad brick, left to right: scenery the path stays clear of.
constexpr std::array<int, 9> kTopRow{4, 9, 15, 22, 30, 22, 15, 9, 4};
constexpr std::array<int, 9> kSecondRow{2, 6, 11, 17, 24, 17, 11, 6, 2};

Vec2 cellCentre(int row, int column) {
    return {boxesScript::kColumnOrigin + static_cast<float>(column) * boxesScript::kColumnStep,
            boxesScript::kLevelBottom + static_cast<float>(row) * boxesScript::kRowStep};
}

// A waypoint ball: the look of a ball in gold, a body the waypoints move and a collider the ad brick feels.
Node* makeWaypointBall(Node* holder) {
    Node* b = holder->createChild("waypointBall");
    b->tag = "ball";
    b->layer = physics_layer::kBall;
    auto* disc = b->addComponent<SpriteRenderer>(Sprites::named("disc"), palette::kGold, layer_order::kBall);
    disc->size = {0.2f, 0.2f};
    Node* halo = b->createChild("halo");
    auto* glow = halo->addComponent<SpriteRenderer>(Sprites::named("glow_disc"), palette::kGold.withAlpha(0.45f),
                                                    layer_order::kBallHalo);
    glow->size = {0.6f, 0.6f};
    b->addComponent<Rigidbody2D>(BodyType::Dynamic);
    b->addComponent<CircleCollider2D>(kBallRadius);
    b->addComponent<adBallscript>();
    return b;
}

// The path in the launcher's local space: straight runs between the corners, cut into steps of about
// kWaypointStep, each run ending exactly on its corner.
std::vector<Vec3> waypointPath(Vec2 launchPoint, const std::vector<Vec2>& corners) {
    std::vector<Vec3> path;
    Vec2 from = launchPoint;
    for (const Vec2 to : corners) {
        const Vec2 run = to - from;
        const int steps = std::max(1, static_cast<int>(std::ceil(run.length() / kWaypointStep)));
        for (int k = 1; k <= steps; ++k) {
            const Vec2 p = from + run * (static_cast<float>(k) / static_cast<float>(steps)) - launchPoint;
            path.push_back({p.x, p.y, 0});
        }
        from = to;
    }
    return path;
}

// The path banks off the left wall, then the right one, and runs into the ad brick's side: one rise per
// unit across all the way, as a ball's bounces keep it.
std::vector<Vec2> bankShot(Vec2 launchPoint, Vec2 target) {
    const float wallX = kWallX - kBallRadius + 0.01f;  // a touch into each wall, so it flashes at the bank
    const float across = wallX + 2 * wallX + (wallX - target.x);
    const float rise = (target.y - launchPoint.y) / across;
    const float leftY = launchPoint.y + wallX * rise;
    const float rightY = leftY + 2 * wallX * rise;
    return {{-wallX, leftY}, {wallX, rightY}, target};
}

// A brick of the usual layout with a gold aura and a star in its corner, after the three parts the brick binds to.
Node* makeAdBrick(Node* holder) {
    Node* brick = buildBrickTemplate(holder, "adBrick", false, {}, true);
    Node* aura = brick->createChild("aura");
    auto* glow = aura->addComponent<SpriteRenderer>(Sprites::named("glow_disc"), palette::kGold.withAlpha(0.45f),
                                                    layer_order::kGlow);
    glow->size = {kBrickSize * 2.2f, kBrickSize * 2.2f};
    Node* star = brick->createChild("star");
    star->setLocalPosition({kBrickSize * 0.36f, kBrickSize * 0.36f, 0});
    auto* mark = star->addComponent<SpriteRenderer>(Sprites::named("star"), palette::kGold, layer_order::kLabel);
    mark->size = {0.2f, 0.2f};
    return brick;
}

Node* makeBurst(Node* parent) {
    Node* n = parent->createChild("adBurst");
    auto* ps = n->addComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->duration = 0.8f;
    ps->startLifetime = {0.5f, 1.1f};
    ps->startSpeed = {1.2f, 3.6f};
    ps->startSize = {0.07f, 0.17f};
    ps->bursts = {{0.0f, 60}, {0.12f, 30}};
    ps->maxParticles = 120;
    ps->shapeRadius = 0.2f;
    ps->sizeAtEnd = 0.15f;
    ps->colorOverLifetimeEnabled = true;
    ps->colorOverLifetime.assign({{Color::white(), 0.0f}, {palette::kGold, 0.35f}, {palette::kPink, 1.0f}},
                                 {{1.0f, 0.0f}, {1.0f, 0.5f}, {0.0f, 1.0f}});
    ps->sprite = Sprites::named("disc");
    ps->sortingOrder = layer_order::kEffect;
    return n;
}

}  // namespace

void buildStagedShowScene(Scene& scene, World& world) {
    GameSceneParts parts;
    Node* templates = scene.createNode("templates");
    templates->setActive(false);
    parts.templates = templates;
    buildFieldFrame(world, scene, parts);
    Node* root = parts.gamePlay;

    parts.ballTemplates = {makeWaypointBall(templates)};
    ShootSc* shoot = buildLauncher(parts);
    shoot->ballSprites = {Sprites::named("disc")};
    shoot->ballColors = {palette::kGold};

    // The field: a few cells, not a level's grid; nothing slides here.
    Node* field = root->createChild("Boxes");
    auto* bs = field->addComponent<boxesScript>();
    bs->startColor = palette::startColors();
    bs->glowColor = palette::glowColors();
    bs->As = field->addComponent<AudioSource>();
    bs->As2 = field->addComponent<AudioSource>();
    bs->pop = AudioClips::get("pop");
    bs->blast = AudioClips::get("blast");
    auto layRow = [&](int row, const std::array<int, 9>& healths) {
        for (int column = 0; column < boxesScript::kRowCells; ++column) {
            const Vec2 at = cellCentre(row, column);
            Node* cell = field->createChild(std::to_string(column + 1));
            cell->setLocalPosition({at.x, at.y, 0});
            Node* brick = buildBrickTemplate(cell, "box", false, {});
            brick->getComponent<boxScript>()->health = healths[static_cast<size_t>(column)];
        }
    };
    layRow(kAdBrickRow + 2, kTopRow);
    layRow(kAdBrickRow + 1, kSecondRow);
    const Vec2 target = cellCentre(kAdBrickRow, kAdBrickColumn);
    Node* adCell = field->createChild(std::to_string(kAdBrickColumn + 1));
    adCell->setLocalPosition({target.x, target.y, 0});

    const Vec2 launchPoint = shoot->node()->localPosition().xy();
    shoot->Waypoints3 = waypointPath(launchPoint, bankShot(launchPoint, target));

    Node* show = scene.createNode("stagedShow");
    auto* staged = show->addComponent<StagedShow>();
    staged->adBrickTemplate = makeAdBrick(templates);
    staged->brickCell = adCell;
    staged->burst = makeBurst(root)->getComponent<ParticleSystem>();
    Node* cam = scene.root()->findInChildren("Main Camera");
    staged->camera = cam ? cam->getComponent<Camera>() : nullptr;
    staged->fieldHalfWidth = kRootScale * (kWallX + 0.3f);
    staged->viewCentreY = kRootScale * (kFloorY + kTopLineY) * 0.5f;
}

}  // namespace nv
