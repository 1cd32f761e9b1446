#pragma once
// The props the Arcade's scenery groups are laid out with: supports that
// carry breakable objects or boards on their mount ("Top"), a cart that
// shuttles along its rails between zones "t1" and "t2", turntables, and
// small ring boards on posts. Each template's root stands on the ground at
// the centre of its footprint; fronts face +x, towards the sling.

#include "platform/core/world.hpp"

namespace scenes {

inline constexpr const char* kTableTemplate = "Table";
inline constexpr const char* kShelfTemplate = "Shelf";
inline constexpr const char* kStandTemplate = "Stand";
inline constexpr const char* kTallStandTemplate = "TallStand";
inline constexpr const char* kCrateTemplate = "Crate";
inline constexpr const char* kBarrelTemplate = "Barrel";
inline constexpr const char* kHayBaleTemplate = "HayBale";
inline constexpr const char* kCartTemplate = "Cart";            // 10 m of rails
inline constexpr const char* kShortCartTemplate = "ShortCart";  // 6 m of rails
inline constexpr const char* kTurntableTemplate = "Turntable";
inline constexpr const char* kRaisedTurntableTemplate = "RaisedTurntable";
inline constexpr const char* kRingBoardSmallTemplate = "RingBoardSmall";
inline constexpr const char* kRingBoardTallTemplate = "RingBoardTall";
inline constexpr const char* kRingBoardMiniTemplate = "RingBoardMini";

// Footprints and mounts the group tables are laid out by, metres.
inline constexpr float kTableLength = 1.6f;  // along x
inline constexpr float kShelfLength = 3.0f;
// A shelf's mount is its upper board; the lower board is this far below it.
inline constexpr float kShelfLowerBoard = -1.1f;
inline constexpr float kCartRails = 10.0f;
inline constexpr float kShortCartRails = 6.0f;
inline constexpr float kCartDeckLength = 1.6f;
// Loads round a turntable stand this far from its centre.
inline constexpr float kTurntableLoadRadius = 0.7f;

// The layer of the carts' zones and of the probe with which a cart meets
// them: it meets no other layer, so stones fly through the zones.
inline constexpr int kCartZoneLayer = 9;

void RegisterSceneryProps(pw::World& world);

}  // namespace scenes
