/*
 * Puts the game scene together by running the part builders in a fixed order, with GameSceneParts
 * carrying the pointers one builder stores to the builders that read them. The controller has to
 * be in it before the tutorials and the field template lookup, which use it without a null check.
 */
#include "scenes/game_scene.hpp"

#include "engine/core/world.hpp"
#include "field/boxes_script.hpp"
#include "game/game_controller.hpp"
#include "game/playtest_return.hpp"
#include "game/playtest_seed.hpp"
#include "game/save_data.hpp"
#include "scenes/game_scene_parts.hpp"
#include "scenes/screen_builders.hpp"
#include "scenes/service_stand_ins.hpp"
#include "sdk/local_sdks.hpp"
#include "services/ab_test.hpp"
#include "services/analytics_events.hpp"

namespace nv {

void buildGameScene(Scene& scene, World& world) {
    GameSceneParts parts;
    Node* templates = scene.createNode("templates");
    templates->setActive(false);
    parts.templates = templates;

    // Services first: the level start looks for them.
    Node* services = scene.createNode("services");
    LocalSdks& sdks = localSdksFor(world.dataFolder);
    services->addComponent<analyticsEvents>(sdks.analytics, sdks.usage);
    services->addComponent<ABTest>(sdks.analytics, sdks.remoteConfig, sdks.installations);
    services->addComponent<SaveData>();
    if (PlaytestSeed::get()) services->addComponent<PlaytestReturn>();

    // The play field before the interface: the aim reads the field's scale before it is fitted.
    buildPlayField(world, scene, parts);
    buildFieldTemplates(world, parts);
    buildTutorials(templates, parts.controller);
    // The brick sounds are handed to the field template here, once both exist. A missing template
    // or a template without the script is passed over without an error.
    if (Node* f = parts.controller->BoxesTemplate.get())
        if (auto* bs = f->getComponent<boxesScript>()) {
            bs->As = parts.brickSound1;
            bs->As2 = parts.brickSound2;
        }
    buildGameInterface(world, scene, parts);
}

}  // namespace nv
