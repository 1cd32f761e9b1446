#pragma once
// The keys of the preference store, shared by every scene. This is the
// complete set: each entry's type and the value an absent key reads as.
// Readers always use these defaults (the store's own absent values).

#include <array>
#include <string_view>

namespace PrefKeys {

inline constexpr const char* TotalCash = "TotalCash";  // int: coin balance, never below 0
inline constexpr const char* unlock_level =
    "unlock_level";  // int: highest Arcade level completed (0-20), only rises
inline constexpr const char* PlayerName =
    "PlayerName";  // string: the profile name ("" shows as "Player" in the menu)
inline constexpr const char* Country = "Country";  // int: index in the profile's country list
inline constexpr const char* BestScore =
    "BestScore";  // int: best Time Attack score, never decreases
inline constexpr const char* BestDistance =
    "BestDistance";  // float: best Distance mode distance, metres
inline constexpr const char* ArcadeSkipHelp =
    "ArcadeSkipHelp";  // int: non-zero skips the Arcade start panel
inline constexpr const char* TimeSkipHelp = "TimeSkipHelp";  // int: the same for Time Attack
inline constexpr const char* DistanceSkipHelp = "DistanceSkipHelp";  // int: the same for Distance
inline constexpr const char* SlingShot = "SlingShot";  // int: equipped slingshot 1-3, 0 none yet
inline constexpr const char* Sling2Buy = "Sling2Buy";  // int: 1 once the second slingshot is bought
inline constexpr const char* Sling3Buy = "Sling3Buy";  // int: 1 once the third slingshot is bought
inline constexpr const char* RemoveAds = "RemoveAds";  // int: 1 at start-up switches adverts off
inline constexpr const char* RVFail = "RVFail";  // int: 1 once a rewarded video failed to load
// int: the settings file's best score as of the last Arcade win, stored in
// the win's own write with its coins and unlock: the settings file is
// another file, and a kill between the two writes must not split a reward.
// The settings file takes it at its next load when it holds less.
inline constexpr const char* bs_arcade = "bs_arcade";
// int: the graphics quality of the settings panel: 0 auto (the default), 1
// low, 2 medium, 3 high (pw::GraphicsQuality); anything else reads as auto.
inline constexpr const char* Graphics = "Graphics";

enum class Type { Int, Float, String };

struct Key {
    std::string_view name;
    Type type;
};

// Every key with its type; an absent key reads 0, 0.0 or "".
inline constexpr std::array<Key, 16> kAll{{
    {TotalCash, Type::Int},
    {unlock_level, Type::Int},
    {PlayerName, Type::String},
    {Country, Type::Int},
    {BestScore, Type::Int},
    {BestDistance, Type::Float},
    {ArcadeSkipHelp, Type::Int},
    {TimeSkipHelp, Type::Int},
    {DistanceSkipHelp, Type::Int},
    {SlingShot, Type::Int},
    {Sling2Buy, Type::Int},
    {Sling3Buy, Type::Int},
    {RemoveAds, Type::Int},
    {RVFail, Type::Int},
    {bs_arcade, Type::Int},
    {Graphics, Type::Int},
}};

}  // namespace PrefKeys
