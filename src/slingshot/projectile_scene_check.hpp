#pragma once
// Checks a freshly built scene against what the projectile relies on:
// scoring rings (layer 8) named by a decimal score, a "MissedSound" object
// with an audio source, and a breakable component on every "Pickup" object.
// Each problem gets an error line naming the object, and the object is
// refused its role (a misnamed ring leaves the scoring layer, a "Pickup"
// without its component loses the tag), so a bad scene never reaches a
// contact it cannot handle.

#include "platform/core/world.hpp"

// Returns the number of problems found.
int CheckProjectileScene(pw::World& world);
