#pragma once
namespace nv {
class Scene;
class World;
/// Builds the engine's showcase: a box of walls, counting bricks, a volley of balls, a button and a slider.
void buildShowcaseScene(Scene& scene, World& world);
}  // namespace nv
