#pragma once
namespace nv {
class Scene;
class World;
/// Builds the game scene: the play field, its templates, the controllers and the interface.
void buildGameScene(Scene& scene, World& world);
}  // namespace nv
