/*
 * Writes the loaded scenes as one JSON document. writeSceneDump visits each scene's top nodes,
 * with the persistent scene last, and dumpNode recurses through their children. The whole text is
 * built in memory before the file is written.
 */
#include "app/scene_dump.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/file_io.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace nv {

namespace {

nlohmann::json dumpNode(const Node& n) {
    const Vec3 p = n.position();
    nlohmann::json j{
        {"name", n.name}, {"tag", n.tag}, {"active", n.activeInHierarchy()}, {"position", {p.x, p.y, p.z}}};
    // The first behaviour with any text wins. A node without text has no "text" key, just as a
    // leaf has no "children" key.
    for (const auto& b : n.behaviours()) {
        std::string text = b->dumpText();
        if (!text.empty()) {
            j["text"] = std::move(text);
            break;
        }
    }
    if (n.childCount() > 0) {
        auto& kids = j["children"] = nlohmann::json::array();
        for (const auto& c : n.children()) kids.push_back(dumpNode(*c));
    }
    return j;
}

}  // namespace

bool writeSceneDump(const World& world, const std::string& path) {
    nlohmann::json scenes = nlohmann::json::array();
    // The cast is only there to reach the scenes() accessor; the scenes are read and not changed.
    auto& sm = const_cast<World&>(world).scenes();
    for (const auto& s : sm.scenes()) {
        nlohmann::json roots = nlohmann::json::array();
        for (const auto& c : s->root()->children()) roots.push_back(dumpNode(*c));
        scenes.push_back({{"scene", s->name()}, {"buildIndex", s->buildIndex()}, {"nodes", roots}});
    }
    // The persistent scene is written with build index -1, which sets it apart from the scenes
    // listed above it.
    if (Scene* p = sm.persistentScene()) {
        nlohmann::json roots = nlohmann::json::array();
        for (const auto& c : p->root()->children()) roots.push_back(dumpNode(*c));
        scenes.push_back({{"scene", p->name()}, {"buildIndex", -1}, {"nodes", roots}});
    }
    // Replaced, not escaped-or-thrown: a label holding bad UTF-8 must not lose the whole dump.
    const std::string text = nlohmann::json{{"frame", world.time.frameCount}, {"scenes", scenes}}.dump(
                                 1, ' ', false, nlohmann::json::error_handler_t::replace) +
                             "\n";
    if (const std::string error = writeWholeFile(path, text); !error.empty()) {
        logError("scene dump {} not written: it {}", path, error);
        return false;
    }
    return true;
}

}  // namespace nv
