#pragma once
namespace nv {
class Scene;
class World;
/// Builds the boot scene: the splash with its progress bar and the loader that opens the menu or the first level.
void buildBootScene(Scene& scene, World& world);
}  // namespace nv
