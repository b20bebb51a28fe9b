#pragma once
namespace nv {
class Scene;
class World;
/// Builds the level designer: the grid of 153 designer cells over the field and its tool bar.
void buildDesignerScene(Scene& scene, World& world);
}  // namespace nv
