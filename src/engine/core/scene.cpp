/*
 * Gives a scene its root node, labelled from the name just stored.
 */
#include "engine/core/scene.hpp"

namespace nv {

Scene::Scene(int buildIndex, std::string name)
    : buildIndex_(buildIndex), name_(std::move(name)), root_(std::make_unique<Node>("scene:" + name_)) {}

Scene::~Scene() = default;

}  // namespace nv
