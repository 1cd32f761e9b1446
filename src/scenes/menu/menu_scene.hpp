#pragma once
// "0_Menu": the main menu over a daylight backdrop with the slingshot and
// a target; its controller, level list, store, sound and sharing.

#include "platform/core/world.hpp"

namespace scenes {

void BuildMenu(pw::World& world);

}  // namespace scenes
