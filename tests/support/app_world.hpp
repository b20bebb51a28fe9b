#pragma once
// A headless world running the app's scenes from a chosen one (the boot scene
// by default) on a fresh data folder, with fingers that press interface nodes.
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/prefs.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/audio_clips.hpp"
#include "scenes/scene_registry.hpp"
#include "temp_dir.hpp"

namespace nv::test {

struct AppWorldOptions {
    int firstScene = 0;
    /// Keys stored before the first scene loads, as a returning player's store holds them.
    std::vector<std::pair<std::string, int>> prefs;
    int width = 1080;
    int height = 1920;
    uint64_t seed = 7;
    int settleFrames = 30;
    /// House ads; they close by themselves at the end of their countdown, as in headless runs.
    std::optional<AdSetting> ads = AdSetting{};
};

struct AppWorld {
    std::unique_ptr<TempDir> data = std::make_unique<TempDir>();
    std::unique_ptr<World> world;
    World* operator->() const { return world.get(); }
    World& operator*() const { return *world; }

    /// The names of the loaded scenes, in load order; the ads scene, which every scene brings along and which
    /// stays for the whole run, is left out.
    std::vector<std::string> scenes() const {
        std::vector<std::string> out;
        for (const auto& s : world->scenes().scenes())
            if (s->name() != "ads") out.push_back(s->name());
        return out;
    }
    /// Steps until `done` holds; false after `maxFrames`.
    bool stepUntil(const std::function<bool()>& done, int maxFrames = 600) const {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            world->step();
        }
        return done();
    }
    /// A finger down and up on the centre of `node`, one frame each.
    void press(const Node* node) const {
        const Rect r = const_cast<Node*>(node)->getComponent<RectTransform>()->worldRect();
        const Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
        world->input.pushTouch(0, centre, TouchPhase::Began);
        world->step();
        world->input.pushTouch(0, centre, TouchPhase::Ended);
        world->step();
    }
    /// The first node with this name in the loaded scenes, then in the persistent one, shown or not.
    Node* find(std::string_view name) const {
        for (const auto& s : world->scenes().scenes())
            for (const auto& c : s->root()->children())
                if (Node* n = c->findInChildren(name, true)) return n;
        if (Scene* p = world->scenes().persistentScene())
            for (const auto& c : p->root()->children())
                if (Node* n = c->findInChildren(name, true)) return n;
        return nullptr;
    }
};

inline AppWorld makeAppWorld(const AppWorldOptions& o = {}) {
    AppWorld a;
    a.world = std::make_unique<World>();
    World& w = *a.world;
    w.dataFolder = a.data->path().string();
    w.random.setSeed(o.seed);
    w.screen = {o.width, o.height};
    AudioClips::load();
    for (const auto& [k, v] : o.prefs) w.prefs().setInt(k, v);
    registerScenes(w, SceneOptions{.ads = o.ads, .headless = true});
    w.scenes().loadScene(o.firstScene);
    w.step(o.settleFrames);
    return a;
}

}  // namespace nv::test
