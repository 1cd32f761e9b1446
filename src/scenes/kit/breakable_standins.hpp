#pragma once
// Stand-ins for the four breakable objects of the Arcade's scenery groups,
// registered under the template names the groups place: how each looks and
// a plain solid collider, so that a stone stops on it. They do not break
// and are not tagged "Pickup"; the breakable objects replace this file.
//
// Each template's root stands on its base (y = 0 at the bottom) and faces
// +x, towards the sling.

#include "platform/core/world.hpp"

namespace scenes {

inline constexpr const char* kBottleTemplate = "Bottle";
inline constexpr const char* kWatermelonTemplate = "Watermelon";
inline constexpr const char* kTvSetTemplate = "TVSet";
inline constexpr const char* kPlateTemplate = "Plate";

// Sizes the groups lay their tables out by, metres.
inline constexpr float kBottleRadius = 0.17f;
inline constexpr float kBottleHeight = 0.95f;
inline constexpr float kWatermelonRadius = 0.4f;  // across; it is longer along its own x
inline constexpr float kWatermelonLength = 0.96f;
inline constexpr float kTvWidth = 1.2f;  // along z, the screen's width
inline constexpr float kTvDepth = 0.85f;
inline constexpr float kPlateRadius = 0.38f;

void RegisterBreakableStandIns(pw::World& world);

}  // namespace scenes
