#pragma once
// The slingshot check of a game scene: the `SlingShotSelected` component
// with the rig's three models, and its error panel (message, the picture
// of the slingshot asked for, the way to the store) over everything else.

#include "platform/core/world.hpp"
#include "scenes/kit/sling_rig.hpp"

namespace scenes {

// `mode`: the scene's own mode (1 Arcade, 2 Time Attack, 3 Distance).
void BuildSlingshotCheck(pw::World& world, const SlingRig& rig, int mode);

}  // namespace scenes
