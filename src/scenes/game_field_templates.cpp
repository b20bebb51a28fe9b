/*
 * Builds the nodes that serve as patterns for the field: bricks, tiles, beams, the grid of cells,
 * break sparks and the score pop-up. buildFieldTemplates hangs them under one holder and hands
 * them to the game controller, most of them through boxTypes, where the order of adding fixes the
 * index. The explosion line comes first because the brick templates take a reference to it. Small
 * helpers supply the sprites, labels and trigger tiles that the larger builders share.
 */
#include <memory>
#include <string>

#include "engine/core/box_collider_2d.hpp"
#include "engine/core/circle_collider_2d.hpp"
#include "engine/core/rigidbody_2d.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/animation.hpp"
#include "engine/gfx/animation_clips.hpp"
#include "engine/gfx/audio_clips.hpp"
#include "engine/gfx/particle_system.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/gfx/sprites.hpp"
#include "engine/gfx/text.hpp"
#include "field/ad_box_script.hpp"
#include "field/ball_script.hpp"
#include "field/box_script.hpp"
#include "field/boxes_script.hpp"
#include "field/firlatici_script.hpp"
#include "field/light_script.hpp"
#include "field/plus_script.hpp"
#include "game/game_controller.hpp"
#include "scenes/game_scene_parts.hpp"
#include "scenes/palette.hpp"

namespace nv {

namespace {

using namespace field_geometry;

constexpr float kLabelFont = 34;      // with the label's 0.009 scale: digits about half the brick's height
constexpr float kBombLabelFont = 24;  // smaller, under the bomb

SpriteRenderer* sprite(Node* n, const char* name, Vec2 size, Color c, int order) {
    auto* s = n->addComponent<SpriteRenderer>(Sprites::named(name), c, order);
    s->size = size;
    return s;
}

Text* worldLabel(Node* n, const std::string& s, float fontSize, Color c, int order) {
    auto* t = n->addComponent<Text>(s, fontSize, FontStyle::Bold, c);
    t->sortingOrder = order;
    return t;
}

// A tile: a trigger on the tile layer that balls fly through.
Node* makeTile(Node* holder, const char* name, const char* icon, Color c, const char* tag) {
    // Ring and glow are made first and the icon last. With a null icon the tile has no mark, and
    // the caller adds its own, as the lightning and plus tiles do.
    Node* t = holder->createChild(name);
    t->tag = tag;
    t->layer = physics_layer::kTile;
    // Slightly smaller than the ring drawn round it: 0.36 against 0.42, so a ball has to come 0.03
    // inside the ring's edge at the sides.
    auto* col = t->addComponent<BoxCollider2D>(Vec2{0.36f, 0.36f});
    col->setTrigger(true);
    // Kinematic, so neither gravity nor a ball's impact moves the tile; its position is set from
    // code.
    t->addComponent<Rigidbody2D>(BodyType::Kinematic);
    Node* ring = t->createChild("ring");
    sprite(ring, "ring", {0.42f, 0.42f}, c, layer_order::kTile);
    Node* glow = t->createChild("glow");
    // A round halo for a round tile; at this size its bright core sits just inside the ring.
    sprite(glow, "glow_disc", {0.9f, 0.9f}, c.withAlpha(0.35f), layer_order::kGlow);
    if (icon) {
        Node* mark = t->createChild("icon");
        sprite(mark, icon, {0.24f, 0.24f}, c, layer_order::kTile);
    }
    return t;
}

Node* makeExplosionLine(Node* holder) {
    Node* line = holder->createChild("explosionLine");
    line->tag = "explosive";
    line->layer = physics_layer::kTile;
    Node* beam = line->createChild("beam");
    // The picture has the collider's size, so stretching the line keeps both alike: 3x across and
    // 12x along gives 0.15 by 12. Alpha 0 keeps it unseen at rest.
    sprite(beam, "white", {0.05f, 1.0f}, palette::kOrange.withAlpha(0), layer_order::kEffect);
    // Thin and one unit tall: the animation stretches it 3x across and 12x along, over a whole column.
    auto* col = line->addComponent<BoxCollider2D>(Vec2{0.05f, 1.0f});
    col->setTrigger(true);
    // Off until the line is fired; otherwise a resting line would already touch what it overlaps.
    col->setEnabled(false);
    line->addComponent<Rigidbody2D>(BodyType::Kinematic);
    return line;
}

Node* makeBeam(Node* holder, const char* name, bool vertical) {
    Node* beam = holder->createChild(name);
    auto* s = sprite(beam, "white", vertical ? Vec2{0.06f, 12.0f} : Vec2{6.0f, 0.06f}, palette::kYellow.withAlpha(0),
                     layer_order::kEffect);
    (void)s;
    auto* anim = beam->addComponent<Animation>();
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "strike";
    AnimationTrack alpha;
    alpha.property = AnimProperty::Alpha;
    // Nearly full at once, brightest at 0.08 s and gone at 0.35 s. Ending at alpha 0 returns the
    // beam to its resting look, so it need not be switched off.
    alpha.keys = {{0.0f, {0.95f}}, {0.08f, {1.0f}}, {0.35f, {0.0f}}};
    clip->tracks.push_back(alpha);
    anim->addClip(clip);
    return beam;
}

}  // namespace

// A brick: body (face, fill, glow, flash), label holder, marker; the layout the brick binds to.
Node* buildBrickTemplate(Node* holder, const char* name, bool explosive, NodeRef explosionLine, bool adBrick) {
    // The order of children is part of the layout: body, label, marker, and within the body face,
    // fill, glow, flash. Both kinds of brick keep it, so one script can serve them.
    Node* b = holder->createChild(name);
    b->layer = physics_layer::kDefault;
    Node* body = b->createChild("body");
    Node* face = body->createChild("face");
    // The rest scales come from boxScript, so the template starts at the same size the script
    // treats as rest.
    face->setLocalScale({boxScript::kFaceRestScale, boxScript::kFaceRestScale, 1});
    sprite(face, "outline", {0.7f, 0.7f}, palette::kCyan, layer_order::kFace);
    Node* fill = body->createChild("fill");
    sprite(fill, "filled", {kBrickSize * 0.96f, kBrickSize * 0.96f}, palette::kNightDeep.withAlpha(0.85f),
           layer_order::kFill);
    Node* glow = body->createChild("glow");
    sprite(glow, "glow", {kBrickSize * 1.5f, kBrickSize * 1.5f}, palette::kCyan.withAlpha(0.55f), layer_order::kGlow);
    // White and fully transparent, on its own sorting layer, so raising its alpha is enough to
    // flash the brick.
    Node* flash = body->createChild("flash");
    sprite(flash, "filled", {kBrickSize, kBrickSize}, Color{1, 1, 1, 0}, layer_order::kFlash);
    // Two nodes share the work: the holder carries the offset and the label inside it the scale.
    // The exploding brick can then move its number down without touching the scale.
    Node* labelHolder = b->createChild("label");
    Node* label = labelHolder->createChild("health");
    label->setLocalScale({boxScript::kLabelRestScale, boxScript::kLabelRestScale, 1});
    worldLabel(label, "1", kLabelFont, palette::kText, layer_order::kLabel);
    Node* marker = b->createChild("marker");
    // An adBoxScript is held as a boxScript, so the settings below apply to both. Plain bricks
    // receive the explosion line too; isExplosive is what sets them apart.
    boxScript* brick = adBrick ? b->addComponent<adBoxScript>() : b->addComponent<boxScript>();
    brick->isExplosive = explosive;
    brick->explosiveTemplate = explosionLine;
    if (explosive) {
        // Tagged so that neither colour rule repaints it: an exploding brick keeps its own fiery look.
        b->tag = "explosive";
        face->getComponent<SpriteRenderer>()->color = palette::kBomb;
        fill->getComponent<SpriteRenderer>()->color = palette::kBombFill;
        glow->getComponent<SpriteRenderer>()->color = palette::kBomb.withAlpha(0.6f);
        // Added after the flash, so the four shared children keep the places they have in a plain
        // brick.
        Node* bomb = body->createChild("bomb");
        bomb->setLocalPosition({0, 0.07f, 0});
        sprite(bomb, "bomb", {0.24f, 0.24f}, Color::white(), layer_order::kLabel);
        labelHolder->setLocalPosition({0, -0.17f, 0});
        label->getComponent<Text>()->setFontSize(kBombLabelFont);
        // Behind the bomb the marker shows its lines: a cross for both, twin bars along a single line.
        // The bars stand upright, so the template's quarter turn lays them along the row and the brick
        // turns them upright again for a vertical line.
        marker->setLocalPosition({0, 0.07f, 0});
        marker->setLocalRotation(90.0f);
        sprite(marker, "pause", {0.5f, 0.5f}, palette::kBomb.withAlpha(0.6f), layer_order::kFace);
        // The order counts: the cross for both lines is at index 0, the twin bars for a single
        // line at index 1.
        brick->patlayanImages = {Sprites::named("plus"), Sprites::named("pause")};
    } else {
        // Hidden rather than left out, so the brick still has its third child.
        marker->setActive(false);
    }
    // The collider takes the full brick size while the fill is drawn at 0.96 of it, which leaves a
    // thin visible gap between neighbours but none for a ball.
    b->addComponent<BoxCollider2D>(Vec2{kBrickSize, kBrickSize});
    b->addComponent<Rigidbody2D>(BodyType::Static);
    auto* anim = b->addComponent<Animation>();
    anim->addClip(animation_clips::brickHit());
    return b;
}

Node* buildBrickFieldTemplate(Node* holder) {
    Node* field = holder->createChild("Boxes");
    // The endless mode keeps the template's last 90 cells; the level mode tops them up to 153.
    for (int k = 0; k < boxesScript::kEndlessCells; ++k) {
        // The remainder gives the column, so cell kRowCells is back in column 0 and is named "1"
        // again. Names therefore repeat from row to row and do not identify a cell by themselves.
        const int column = k % boxesScript::kRowCells;
        Node* cell = field->createChild(std::to_string(column + 1));
        // Just the column is placed; y stays 0 for every cell, so the template holds no row
        // heights.
        cell->setLocalPosition(
            {static_cast<float>(column) * boxesScript::kColumnStep + boxesScript::kColumnOrigin, 0, 0});
    }
    auto* bs = field->addComponent<boxesScript>();
    bs->startColor = palette::startColors();
    bs->glowColor = palette::glowColors();
    bs->pop = AudioClips::get("pop");
    bs->blast = AudioClips::get("blast");
    return field;
}

void buildFieldTemplates(World& world, GameSceneParts& parts) {
    (void)world;
    // The holder, the controller and the four edge nodes in `parts` must be set before this call;
    // they are read here and not created.
    Node* holder = parts.templates;
    GameController* gc = parts.controller;
    Node* line = makeExplosionLine(holder);
    const char* brickNames[5] = {"brick1", "brick2", "brick3", "brick4", "brick5"};
    // Indices 0 to 4 are the plain bricks, 5 the exploding one, 6 the launcher, 7 the lightning, 8
    // and 9 the pluses. Inserting a template in between shifts those after it.
    for (const char* n : brickNames) gc->boxTypes.emplace_back(buildBrickTemplate(holder, n, false, line));
    gc->boxTypes.emplace_back(buildBrickTemplate(holder, "explodingBrick", true, line));
    // Must follow the exploding brick directly, since it takes whatever was added last.
    gc->patlayankutu = gc->boxTypes.back();

    Node* thrower = makeTile(holder, "launcherTile", "arrow", palette::kViolet, "Untagged");
    // Replaces the tile layer that makeTile has set, so physics can treat launchers apart from
    // other tiles.
    thrower->layer = physics_layer::kLauncherTile;
    thrower->addComponent<firlaticiScript>();
    gc->boxTypes.emplace_back(thrower);

    Node* light = makeTile(holder, "lightningTile", nullptr, palette::kYellow, "Untagged");
    Node* middle = light->createChild("middleBeam");
    light->setSiblingIndex(0);
    // Puts the bolt ahead of the ring and the glow as the tile's first child; the line before
    // moves the tile itself to the front of the holder.
    middle->setSiblingIndex(0);
    sprite(middle, "bolt", {0.3f, 0.3f}, palette::kYellow, layer_order::kTile);
    auto* ls = light->addComponent<lightScript>();
    // The beams belong to the holder, not to the tile, so they are not part of a copy made of the
    // tile.
    ls->yukariLight = makeBeam(holder, "beamUp", true);
    ls->yanaLight = makeBeam(holder, "beamSide", false);
    ls->fieldTop = parts.ustCizgi;
    ls->fieldBottom = parts.altCizgi;
    ls->fieldLeft = parts.solCizgi;
    ls->fieldRight = parts.sagCizgi;
    gc->boxTypes.emplace_back(light);

    for (int plus : {1, 2}) {
        // Both pluses get the same script without settings; name, tag and label are the
        // differences between them.
        Node* p = makeTile(holder, plus == 1 ? "plus1" : "plus2", nullptr, palette::kGreen, plus == 1 ? "9" : "10");
        Node* label = p->createChild("count");
        // A font of 34 at this scale comes to about 0.2 units, which fits inside the 0.42 ring.
        label->setLocalScale({0.006f, 0.006f, 1});
        worldLabel(label, plus == 1 ? "+1" : "+2", 34, palette::kGreen, layer_order::kTile);
        p->addComponent<plusScript>();
        gc->boxTypes.emplace_back(p);
    }

    gc->BoxesTemplate = buildBrickFieldTemplate(holder);

    // Break sparks and the score pop-up.
    Node* spark = holder->createChild("particle");
    auto* ps = spark->addComponent<ParticleSystem>();
    // Sparks wait to be started. One burst then throws 18 at once, and at 1.3 units a second for
    // 0.7 s they travel about 0.9 units at most.
    ps->playOnAwake = false;
    ps->duration = 0.6f;
    ps->startLifetime = {0.35f, 0.7f};
    ps->startSpeed = {0.4f, 1.3f};
    ps->startSize = {0.02f, 0.05f};
    ps->bursts = {{0.0f, 18}};
    ps->shapeRadius = 0.05f;
    ps->sizeAtEnd = 0.2f;
    // In world space, sparks already thrown stay on their path if the emitter's node moves.
    ps->simulationSpace = SimulationSpace::World;
    ps->sprite = Sprites::named("disc");
    ps->sortingOrder = layer_order::kEffect;
    gc->particle = spark;

    Node* popup = holder->createChild("pointText");
    Node* popupLabel = popup->createChild("text");
    popupLabel->setLocalScale({0.16f, 0.16f, 1});
    worldLabel(popupLabel, "10", 30, palette::kGold, layer_order::kEffect);
    auto* rise = popup->addComponent<Animation>();
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "rise";
    AnimationTrack up;
    // The path names the child by position, so the label has to stay the pop-up's first child. The
    // tracks move the label, and the pop-up's own position stays free for placing it.
    up.path = "0";
    up.property = AnimProperty::PositionOffset;
    up.keys = {{0.0f, {0, 0, 0}}, {0.7f, {0, 8.0f, 0}}};
    AnimationTrack fade;
    fade.path = "0";
    fade.property = AnimProperty::Alpha;
    // Fully visible until 0.45 s, then faded out by 0.7 s, the moment the rise ends.
    fade.keys = {{0.0f, {1}}, {0.45f, {1}}, {0.7f, {0}}};
    clip->tracks = {up, fade};
    rise->addClip(clip);
    // The clip starts without a call, so placing a pop-up is enough to make it rise and fade.
    rise->playAutomatically = true;
    gc->pointText = popup;
}

}  // namespace nv
