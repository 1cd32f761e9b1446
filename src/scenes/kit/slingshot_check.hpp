#pragma once
// The slingshot check of a game scene: the `SlingShotSelected` component
// with the rig's three models, and its error panel (message, the picture
// of the slingshot asked for, its name and whether it is owned, the way to
// the store) over everything else.

#include "platform/core/world.hpp"
#include "scenes/kit/sling_rig.hpp"

class SlingShotSelected;

namespace scenes {

// `mode`: the scene's own mode (1 Arcade, 2 Time Attack, 3 Distance).
pw::Ref<SlingShotSelected> BuildSlingshotCheck(pw::World& world, const SlingRig& rig, int mode);

}  // namespace scenes
