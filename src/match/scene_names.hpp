#pragma once
// The scene names of the game's list, in build order: position 0 is the
// splash (loaded by its position only), then the menu and the three game scenes.

namespace SceneNames {

inline constexpr const char* kSplash = "Splash";
inline constexpr const char* kMenu = "0_Menu";
inline constexpr const char* kArcade = "1_Arcade";
inline constexpr const char* kTimeAttack = "2_TimeAttack";
inline constexpr const char* kDistance = "3_DistanceKing";

}  // namespace SceneNames
