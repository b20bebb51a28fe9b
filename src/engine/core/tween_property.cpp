/*
 * Compiles the property tween for the types declared extern.
 */
#include "engine/core/tween_property.hpp"

namespace nv {

template class TweenProperty<float>;
template class TweenProperty<Vec3>;
template class TweenProperty<Color>;

}  // namespace nv
