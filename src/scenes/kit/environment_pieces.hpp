#pragma once
// The two backdrops of the Arcade: a farm meadow (trees, bushes, a fence, a
// barn and silo, hay, hills) and an autumn village (houses, a church, orange
// trees, rocks, a stone wall, hills). Looks only: no colliders.
//
// Both keep the field and the side camera's view of it clear: nothing
// taller than a tuft of grass between x -70 and 100 within 14 m of the
// flight plane, nor between the side camera and the field; everything
// stands behind the field (z >= 16, the right in the first-person view),
// behind the targets (x <= -80) or behind the side camera (z <= -64), with
// room for an anchor up to 6 m along x.

#include "platform/core/world.hpp"

namespace scenes {

void RegisterEnvironmentPieces(pw::World& world, const char* farmName, const char* villageName);

}  // namespace scenes
