#pragma once
// Rain over the field: streaks falling across everything the two views
// show, switched off until a rainy level switches it on.

#include "platform/core/world.hpp"

namespace scenes {

pw::Ref<pw::SceneObject> BuildRain(pw::World& world);

}  // namespace scenes
