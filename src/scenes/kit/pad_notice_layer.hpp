#pragma once
// The hot-plug notice's layer: a canvas above the scene's with one small box
// at the foot of the screen, hidden until a game controller comes or goes.

#include "platform/core/world.hpp"

namespace scenes {

void AddPadNoticeLayer(pw::World& world);

}  // namespace scenes
