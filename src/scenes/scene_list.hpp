#pragma once
// The game's scene list, in build order: position 0 is the splash, then the
// menu and the three game scenes. Registered with builders that make each
// scene's content.

#include "match/scene_names.hpp"
#include "platform/core/world.hpp"

namespace scenes {

// Registers every scene of the game (and the developer scenes after them).
void RegisterScenes(pw::World& world);

}  // namespace scenes
