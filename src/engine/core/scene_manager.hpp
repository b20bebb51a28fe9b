#pragma once
// Scenes by build index, built by registered functions. Additive loads take a
// few frames and report progress; single loads replace every other scene.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.hpp"

namespace nv {

class World;

enum class LoadMode { Single, Additive };

/// Progress of an asynchronous load or unload; owned by the scene manager.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    std::function<void()> completed;  ///< called once when done
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&, World&)>;

    explicit SceneManager(World& world);
    ~SceneManager();

    /// Registers the function that builds scene `buildIndex`.
    void registerScene(int buildIndex, std::string name, Builder build);
    bool hasScene(int buildIndex) const { return builders_.count(buildIndex) != 0; }

    /// Builds scene `buildIndex` now; Single mode first unloads every other scene. Null when unknown.
    Scene* loadScene(int buildIndex, LoadMode mode = LoadMode::Single);
    /// Starts a load that completes over the coming frames.
    std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex, LoadMode mode = LoadMode::Additive);
    /// Starts unloading the scene; its objects are destroyed at the end of the frame.
    std::shared_ptr<AsyncOperation> unloadSceneAsync(int buildIndex);

    /// The scene new objects go to when no parent is named.
    Scene* activeScene() const { return active_; }
    void setActiveScene(Scene* s) { active_ = s; }
    Scene* getSceneByBuildIndex(int buildIndex) const;
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    /// The scene that survives every scene change (objects moved there with dontDestroyOnLoad).
    Scene* persistentScene() const { return persistent_.get(); }
    /// Moves a top-level object into the persistent scene.
    void dontDestroyOnLoad(Node* node);
    /// Hook for caches of assets no scene uses any more (textures, text).
    std::function<void()> releaseUnusedAssets;

    /// Advances the pending operations: called once per frame by the loop.
    void update();
    /// Destroys every scene now (world shutdown).
    void clear();

private:
    struct Pending {
        bool load;
        int buildIndex;
        LoadMode mode;
        int framesLeft;
        std::shared_ptr<AsyncOperation> op;
    };
    Scene* build(int buildIndex);
    void unloadNow(Scene* s);

    World& world_;
    std::map<int, std::pair<std::string, Builder>> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    std::vector<Pending> pending_;
    Scene* active_ = nullptr;
};

}  // namespace nv
