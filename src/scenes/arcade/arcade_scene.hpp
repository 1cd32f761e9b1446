#pragma once
// "1_Arcade": the game-scene skeleton with the level-1 board and pole, the
// spawn area, the dead zone, the rain, the scenery anchors and groups, and
// the Arcade controller with its interface. Which level is played comes
// from the run-long record's `selected_level`.

#include "platform/core/world.hpp"

namespace scenes {

void BuildArcade(pw::World& world);

}  // namespace scenes
