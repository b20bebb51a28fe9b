/*
 * Loads the designer scene on a back press while a seed is set, then disables itself against
 * repeated requests.
 */
#include "game/playtest_return.hpp"

#include "engine/core/world.hpp"
#include "game/playtest_seed.hpp"

namespace nv {

void PlaytestReturn::update() {
    if (!PlaytestSeed::get() || !input().backPressed()) return;
    toDesigner(world());
    setEnabled(false);
}

void PlaytestReturn::toDesigner(World& w) { w.scenes().loadSceneAsync(kDesignerScene, LoadMode::Single); }

}  // namespace nv
