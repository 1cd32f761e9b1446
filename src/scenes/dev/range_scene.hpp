#pragma once
// "range": a test range for the slingshot, outside the game's own scene
// list. A sling, a target board of ten scoring rings on a pole, the ground,
// a dead zone around the field, the match controller with its interface,
// and the range's own mode, which loads a stone after every flight.

#include "platform/core/world.hpp"

namespace scenes {

inline constexpr const char* kRange = "range";

// Geometry of the board, for the scene and its tests: ring k (1..10) is
// the band of radii (kRingWidth × (10 − k), kRingWidth × (11 − k)].
inline constexpr float kRingWidth = 0.3f;
inline constexpr float kBoardX = 0.0f;
inline constexpr float kBoardCentreY = 6.0f;
// A loaded stone sits 0.65 to -z of the rig, so flights in the side view
// run in the plane z = -0.65: the board is centred on it.
inline constexpr float kBoardZ = -0.65f;
inline constexpr float kRangeSpawnX = 44.0f;
inline constexpr float kRangeSpawnY = 8.0f;

void BuildRange(pw::World& world);

}  // namespace scenes
