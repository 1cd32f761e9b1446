#pragma once
// Objects every scene carries so that it can be started on its own (the
// runner's --scene): the settings component and the controls file. The first instance of the run
// registers itself and survives loads; later copies remove themselves.

#include "platform/core/world.hpp"

namespace scenes {

void AddPersistentObjects(pw::World& world);

// The game's long-lived layers: the settings component, and the adverts,
// rewarded videos, game services and stand-in overlay of the run, and the
// game controller's hot-plug notice. Every
// scene of the game brings them up, so that whichever scene the run starts
// on has them; once they are up, a later scene adds no second copy.
void AddLongLivedLayers(pw::World& world);

}  // namespace scenes
