#include "game/playtest_return.hpp"

#include "engine/core/world.hpp"
#include "game/playtest_seed.hpp"

namespace nv {

void PlaytestReturn::update() {
    if (!PlaytestSeed::get() || !input().backPressed()) return;
    world().scenes().loadSceneAsync(kDesignerScene, LoadMode::Single);
    setEnabled(false);
}

}  // namespace nv
