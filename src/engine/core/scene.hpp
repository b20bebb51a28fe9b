#pragma once
#include <memory>
#include <string>

#include "engine/core/node.hpp"

namespace nv {

/// A loaded scene: a build index, a name, and the tree of its objects under a hidden root.
class Scene {
public:
    Scene(int buildIndex, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }
    /// The hidden root; the scene's top-level objects are its children.
    Node* root() const { return root_.get(); }
    /// Makes a top-level object of this scene.
    Node* createNode(std::string nodeName) { return root_->createChild(std::move(nodeName)); }
    bool isLoaded() const { return loaded_; }

private:
    friend class SceneManager;
    friend class World;
    int buildIndex_;
    std::string name_;
    std::unique_ptr<Node> root_;
    bool loaded_ = false;
};

}  // namespace nv
