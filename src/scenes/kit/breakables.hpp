#pragma once
// The four breakable objects of the Arcade's scenery groups, registered
// under the template names the groups place. Each is tagged "Pickup" and
// carries `destruction`: its intact look ("Model") and a solid collider, a
// set of pre-cut pieces ("Chunks", each a small body, hidden until the
// break), a break effect ("FX") and its own break sound. A bottle breaks
// into glass shards, a watermelon into rind and flesh, a TV set into its
// casing and screen, a plate into pieces. They wait for the player: none
// breaks by itself.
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

// The intact look, the pieces and the effect of a breakable object.
inline constexpr const char* kModelName = "Model";
inline constexpr const char* kChunksName = "Chunks";
inline constexpr const char* kEffectName = "FX";

void RegisterBreakables(pw::World& world);

}  // namespace scenes
