#pragma once
// The pieces of the game scene that its builders hand to each other.
#include <vector>

#include "engine/core/math_types.hpp"
#include "engine/core/node_ref.hpp"

namespace nv {

class Node;
class Scene;
class World;
class GameController;
class ShootSc;
class Aiming;
class bottomwallSc;
class AudioSource;
class setCamera;
class InGameScript;

/// Sorting orders of the world sprites, back to front.
namespace layer_order {
constexpr int kBackground = -20;
constexpr int kFieldBack = -10;
constexpr int kGlow = 0;
constexpr int kFill = 1;
constexpr int kFace = 2;
constexpr int kFlash = 3;
constexpr int kLabel = 4;
constexpr int kTile = 5;
constexpr int kAim = 6;
constexpr int kBallHalo = 7;
constexpr int kBall = 8;
constexpr int kEffect = 9;
}  // namespace layer_order

/// Physics layers: 0 walls and bricks (the aim's cast stops at these), 2 balls, 10 tiles and explosion
/// lines, 11 the base wall, 12 launcher tiles (the aim's cast stops at these too). Balls switch off
/// layer 8 for the whole game, so nothing a ball must touch may sit there.
namespace physics_layer {
constexpr int kDefault = 0;
constexpr int kBall = 2;
constexpr int kBallsIgnore = 8;
constexpr int kTile = 10;
constexpr int kBaseWall = 11;
constexpr int kLauncherTile = 12;
}  // namespace physics_layer

/// Field geometry in the play field's local units (the root is scaled 20x).
namespace field_geometry {
constexpr float kRootScale = 20.0f;
// A brick lives down to -4.459 (its bottom edge at -4.75) in the volley before it is lost: the floor
// sits a ball's width and a little below that, so the launch line passes under it and the last volley
// can still hit it from every side.
constexpr float kFloorY = -5.0f;
// The rows at rest reach up to 0.685 plus half a brick (0.975) while the lowest hidden row sits at 1.33,
// its bottom edge at 1.04: the top line between them keeps every hidden cell outside the field.
constexpr float kTopLineY = 1.035f;
constexpr float kWallX = 2.85f;       // half the field's width: the bricks span -2.8 to 2.8
constexpr float kBallRadius = 0.1f;   // a ball's collider radius at scale 1 (2 world units)
constexpr float kBrickSize = 0.581f;  // 0.7 at the face's rest scale of 0.83
// The view's centre in world height: the field a little above the middle, so the bottom buttons, the
// power-up bar and the banner's strip fit under it on a 16:9 screen.
constexpr float kCameraY = -51.5f;
constexpr float kCameraHalfHeight = 107.0f;
constexpr float kDesignAspect = 16.0f / 9.0f;  // the portrait view the field and the backdrop are built for
}  // namespace field_geometry

struct GameSceneParts {
    Node* templates = nullptr;  ///< inactive holder of every template
    Node* gamePlay = nullptr;   ///< the play field's root
    Node* canvas = nullptr;     ///< the screen interface
    GameController* controller = nullptr;
    ShootSc* launcher = nullptr;
    Aiming* aiming = nullptr;
    bottomwallSc* floor = nullptr;
    NodeRef ustCizgi, altCizgi, sagCizgi, solCizgi;
    NodeRef background;  ///< the world backdrop, sized to the design view; the fitting stretches it across the screen
    std::vector<NodeRef> ballTemplates;
    AudioSource* brickSound1 = nullptr;
    AudioSource* brickSound2 = nullptr;
};

/// The tile templates in code order (1 to 10) and the field template, under `parts.templates`.
void buildFieldTemplates(World& world, GameSceneParts& parts);
/// Walls, floor, markers, the main ball with launcher and aim (and its countdown template), the camera.
void buildPlayField(World& world, Scene& scene, GameSceneParts& parts);
/// The camera, the backdrop and the field's root with its plate, walls, floor, base wall and edge markers.
void buildFieldFrame(World& world, Scene& scene, GameSceneParts& parts);
/// The main ball at the launch point with the launcher over `parts.ballTemplates`, its pool's container and
/// its countdown template; needs the frame.
ShootSc* buildLauncher(GameSceneParts& parts);
/// A brick template with the child layout the brick binds to; an ad brick carries `adBoxScript` instead.
Node* buildBrickTemplate(Node* holder, const char* name, bool explosive, NodeRef explosionLine, bool adBrick = false);
/// The brick field's template: its cells and colour tables.
Node* buildBrickFieldTemplate(Node* holder);
/// The screen interface: panels, labels, progress bar, stars, buttons, win and lose screens.
void buildGameInterface(World& world, Scene& scene, GameSceneParts& parts);
/// The power-up bar with its five buttons under `canvas`, `y` above its bottom; its controller, the little ball and
/// the swap's fire.
void buildPowerUpBar(Node* canvas, GameSceneParts& parts, setCamera* fit, float y);
/// The take-back button with its price in `buttons`, and its badge under `canvas`.
void buildTakeBack(Node* buttons, Node* canvas, GameController* gc, InGameScript* igs);

}  // namespace nv
