#pragma once
// Objects every scene carries so that it can be started on its own (the
// runner's --scene): the settings component. The first instance of the run
// registers itself and survives loads; later copies remove themselves.

#include "platform/core/world.hpp"

namespace scenes {

void AddPersistentObjects(pw::World& world);

}  // namespace scenes
