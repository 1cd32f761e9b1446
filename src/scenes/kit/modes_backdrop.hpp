#pragma once
// The backdrop of a Time Attack or Distance scene: one of the two backdrop
// pieces, placed by a `ModesEnvironment` at the field's origin.

#include "platform/core/world.hpp"

namespace scenes {

void AddModesBackdrop(pw::World& world, const char* environment);

}  // namespace scenes
