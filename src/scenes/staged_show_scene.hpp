#pragma once

namespace nv {
class Scene;
class World;

/// The staged waypoint show: waypoint balls leave the launch point on a scripted path, bank off both walls
/// and run into the ad brick, which swallows them, bursts at 0 and fades the rest out; then it plays again.
void buildStagedShowScene(Scene& scene, World& world);

}  // namespace nv
