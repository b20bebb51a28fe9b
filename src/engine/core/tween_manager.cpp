#include "engine/core/tween_manager.hpp"
namespace nv {
void TweenManager::update(float, float) {}
}  // namespace nv
