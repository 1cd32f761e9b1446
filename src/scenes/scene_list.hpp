#pragma once
// The game's scene list, in build order: position 0 is the splash, then the
// menu and the three game scenes. Registered with builders that make each
// scene's content.

#include "platform/core/world.hpp"

namespace scenes {

inline constexpr const char* kSplash = "Splash";
inline constexpr const char* kMenu = "0_Menu";
inline constexpr const char* kArcade = "1_Arcade";
inline constexpr const char* kTimeAttack = "2_TimeAttack";
inline constexpr const char* kDistance = "3_DistanceKing";

// Registers every scene of the game (and the developer scenes after them).
void RegisterScenes(pw::World& world);

}  // namespace scenes
