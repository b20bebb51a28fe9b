/*
 * Turns registered builder functions into live scenes and takes them down again. Asynchronous
 * requests wait in pending_ until update() has counted their frames down, then go through the same
 * loadScene() and unloadNow() as immediate ones. scenes_ owns the loaded scenes, while active_ is
 * a plain pointer that must be moved on when its scene goes. The persistent scene is kept outside
 * scenes_, so single loads pass it by and clear() takes it down separately.
 */
#include "engine/core/scene_manager.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace nv {

namespace {
constexpr int kAsyncLoadFrames = 3;  // a load is spread over a few frames so a loading screen can show progress
}

SceneManager::SceneManager(World& world) : world_(world) {}

SceneManager::~SceneManager() = default;

void SceneManager::registerScene(int buildIndex, std::string name, Builder build) {
    builders_[buildIndex] = {std::move(name), std::move(build)};
}

// With the same index loaded twice, the scene loaded first is returned.
Scene* SceneManager::getSceneByBuildIndex(int buildIndex) const {
    for (const auto& s : scenes_)
        if (s->buildIndex() == buildIndex) return s.get();
    return nullptr;
}

Scene* SceneManager::build(int buildIndex) {
    auto it = builders_.find(buildIndex);
    if (it == builders_.end()) {
        logError("scene {} is not in the build", buildIndex);
        return nullptr;
    }
    auto scene = std::make_unique<Scene>(buildIndex, it->second.first);
    Scene* raw = scene.get();
    // The root joins the world before the builder runs, so nodes are built under a root that is
    // already attached.
    raw->root_->attachToWorld(&world_);
    scenes_.push_back(std::move(scene));
    Scene* previous = active_;
    active_ = raw;  // objects the builder makes without a parent land here
    it->second.second(*raw, world_);
    // Loaded flags are set only once the builder has returned, and before refreshActive(), so
    // activation starts from a complete tree.
    raw->loaded_ = true;
    raw->root_->sceneLoaded_ = true;
    raw->root_->refreshActive(true);
    // The builder may itself have unloaded the previous scene, so the pointer is looked up in
    // scenes_ before it is made active again.
    if (previous && previous != raw && std::find_if(scenes_.begin(), scenes_.end(), [previous](const auto& s) {
                                           return s.get() == previous;
                                       }) != scenes_.end())
        active_ = previous;  // an additive load does not take the active scene away
    return raw;
}

Scene* SceneManager::loadScene(int buildIndex, LoadMode mode) {
    // Checked before anything is unloaded: an unknown index leaves the current scenes in place.
    if (!hasScene(buildIndex)) {
        logError("scene {} is not in the build", buildIndex);
        return nullptr;
    }
    if (mode == LoadMode::Single) {
        while (!scenes_.empty()) unloadNow(scenes_.back().get());
        active_ = nullptr;
        // Runs between unloading and building, when the old scenes no longer hold their assets.
        if (releaseUnusedAssets) releaseUnusedAssets();
    }
    Scene* s = build(buildIndex);
    if (mode == LoadMode::Single || !active_) active_ = s;
    return s;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int buildIndex, LoadMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    if (!hasScene(buildIndex)) {
        logError("scene {} is not in the build", buildIndex);
        op->isDone = true;
        return op;
    }
    pending_.push_back({true, buildIndex, mode, kAsyncLoadFrames, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::unloadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    pending_.push_back({false, buildIndex, LoadMode::Additive, 1, op});
    return op;
}

// Takes the scene out of scenes_ first, so lookups made during destruction no longer find it; the
// local owner keeps it alive until teardown is over. Children are destroyed last to first.
void SceneManager::unloadNow(Scene* s) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [s](const auto& p) { return p.get() == s; });
    if (it == scenes_.end()) return;
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes_.erase(it);
    if (active_ == s) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
    owned->loaded_ = false;
    Node* root = owned->root();
    root->sceneLoaded_ = false;
    root->refreshActive(false);
    while (root->childCount() > 0) world_.destroyImmediate(root->child(root->childCount() - 1));
    world_.teardown(root, false);
}

void SceneManager::update() {
    if (pending_.empty()) return;
    std::vector<Pending> work;
    // Swapping the queue out lets builders and completed callbacks request further operations:
    // those land in pending_ and wait for the next update().
    work.swap(pending_);
    for (auto& p : work) {
        // A load starting at 3 frames reports 0.3, then 0.6, and is built on the third update. An
        // unload starts at 1, so it runs on the first.
        if (--p.framesLeft > 0) {
            p.op->progress = std::min(0.9f, p.op->progress + 0.9f / kAsyncLoadFrames);
            pending_.push_back(std::move(p));
            continue;
        }
        if (p.load) {
            loadScene(p.buildIndex, p.mode);
        } else if (Scene* s = getSceneByBuildIndex(p.buildIndex)) {
            unloadNow(s);
        } else {
            logWarning("unload of scene {} that is not loaded", p.buildIndex);
        }
        p.op->progress = 1;
        p.op->isDone = true;
        if (p.op->completed) p.op->completed();
    }
}

void SceneManager::dontDestroyOnLoad(Node* node) {
    if (!node) return;
    if (!persistent_) {
        persistent_ = std::make_unique<Scene>(-1, "DontDestroyOnLoad");
        persistent_->root_->attachToWorld(&world_);
        persistent_->loaded_ = true;
        persistent_->root_->sceneLoaded_ = true;
        persistent_->root_->refreshActive(true);
    }
    // Climbs to the ancestor directly below a scene root, so a nested node takes its whole
    // top-level object along.
    Node* top = node;
    while (top->parent() && top->parent()->parent()) top = top->parent();
    top->setParent(persistent_->root(), true);
}

void SceneManager::clear() {
    pending_.clear();
    while (!scenes_.empty()) unloadNow(scenes_.back().get());
    if (persistent_) {
        Node* root = persistent_->root();
        root->sceneLoaded_ = false;
        root->refreshActive(false);
        while (root->childCount() > 0) world_.destroyImmediate(root->child(root->childCount() - 1));
        world_.teardown(root, false);
        persistent_.reset();
    }
    active_ = nullptr;
}

}  // namespace nv
