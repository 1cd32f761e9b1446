#pragma once
// "2_TimeAttack": the game-scene skeleton with the ring board on its pole,
// the spawn area, the miss volumes, the backdrop, the ticking clock and the
// Time Attack controller with its interface (score, best, the time bar,
// the bonus lamps, the pop-ups, the start panel and the result lines).

#include "platform/core/world.hpp"

namespace scenes {

void BuildTimeAttack(pw::World& world);

}  // namespace scenes
