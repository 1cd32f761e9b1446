#pragma once
// "Splash": the game's name on a daylight sky for four seconds, then the menu.

#include "platform/core/world.hpp"

namespace scenes {

void BuildSplash(pw::World& world);

}  // namespace scenes
