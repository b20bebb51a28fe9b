#pragma once
// Bridge between nodes and the physics solver. (Placeholder until the solver lands.)
namespace nv {
class World;
class Physics2D {
public:
    explicit Physics2D(World& world) : world_(world) {}
    /// One fixed step of `dt` game seconds: sync transforms, solve, dispatch contacts.
    void fixedStep(float dt);

private:
    World& world_;
};
}  // namespace nv
