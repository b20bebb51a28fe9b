#pragma once
namespace nv {
class Scene;
class World;
class Node;
class LevelManager;
/// Builds the menu scene: the title, the coin counter, the level map, the endless button, the bottom bar,
/// the options and guide screens and the loading screen.
void buildMenuScene(Scene& scene, World& world);
/// The paged level map under `parent` between a top and a bottom band of these heights, with its level select.
LevelManager* buildLevelMap(Node* parent, float topBand, float bottomBand);
}  // namespace nv
