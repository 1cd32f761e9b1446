#pragma once
// The adverts object of the run: the adverts component and the two
// rewarded videos on one object that survives every scene load, and the
// reward targets of the game's scenes, and the overlay that shows the
// stand-ins' adverts, dialog and screens. Made by whichever scene the run
// starts on (AddLongLivedLayers); a second call makes a copy that removes
// itself. The stand-ins read their script from the data folder on the
// first call.

#include "platform/core/world.hpp"

namespace scenes {

void AddLongLivedAdverts(pw::World& world);

}  // namespace scenes
