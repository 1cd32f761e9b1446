#pragma once
// "3_DistanceKing": the game-scene skeleton with a ring board that sweeps
// to and fro on its carrier, the miss volumes along a long field, the
// backdrop, and the Distance controller with its interface (distance, best,
// hearts, lives, the bonus lamps, the pop-ups, the start panel and the
// result lines). The slingshot stands on a column that rises with the
// distance.

#include "platform/core/world.hpp"

namespace scenes {

void BuildDistance(pw::World& world);

}  // namespace scenes
