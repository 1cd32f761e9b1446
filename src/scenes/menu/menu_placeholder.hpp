#pragma once
// "0_Menu" until the front end exists: the game's name and one button back
// into the Arcade (the next level after a win, else the level last played),
// so that no panel button ever leads to an empty screen.

#include "platform/core/world.hpp"

namespace scenes {

void BuildMenuPlaceholder(pw::World& world);

}  // namespace scenes
