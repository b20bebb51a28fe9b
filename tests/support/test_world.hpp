#pragma once
// A headless world with one empty loaded scene, for tests.
#include <memory>

#include "engine/core/world.hpp"

namespace nv::test {

inline std::unique_ptr<World> makeWorld() {
    auto w = std::make_unique<World>();
    w->random.setSeed(1);
    w->scenes().registerScene(0, "test", [](Scene&, World&) {});
    w->scenes().loadScene(0);
    return w;
}

}  // namespace nv::test
