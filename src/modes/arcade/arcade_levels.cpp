/*
 * Holds the fixed table of Arcade levels and finds a row by its level number. The rows are
 * constant data that ControllerArcade::BuildLevel reads once to set up a scene, so a level is
 * changed by editing its row here. FindLevel hands out a pointer into the table, which lives for
 * the whole run.
 */
#include "modes/arcade/arcade_levels.hpp"

#include <array>

namespace arcade {
namespace {

using pw::Vector3;
// Fills either optional column with no value: the dead zone is not moved, and in level 1 no
// scenery group is copied.
constexpr std::nullopt_t kStays = std::nullopt;

// Row order matters, because FindLevel goes by position and not by the level field. The scenery
// index is not simply the level minus 2: level 16 uses 14, level 17 shares 12 with level 14, and
// level 18 goes on with 15. The highest index is 17, so the scene's LevelData needs 18 groups.
const std::array<LevelRow, kLevelCount> kLevels = {{
    {1, "In 1st Level , Score as Targeted Score.", 3, 25, {44, 8, 0}, kStays, kStays, false},
    {2, "In 2nd Level , Break Down 3 Bottles.", 3, 30, {44, 8, 0}, kStays, 0, false},
    {3, "In 3rd Level , Smash Down 5 Watermellons.", 5, 50, {54, 8, 0}, kStays, 1, false},
    {4, "In 4th Level , Break 3 TV Sets.", 3, 30, {54, 8, 0}, Vector3{-75.3f, 0, 0}, 2, false},
    {5, "In 5th Level , Break 5 Plates.", 5, 50, {74, 8, 0}, Vector3{-30.3f, 0, 0}, 3, false},
    {6, "In 6th Level , Break 4 Bottles.", 6, 40, {30, 6, 0}, kStays, 4, false},
    {7, "In 7th Level , Break 7 Bottles.", 9, 70, {44, 6, 0}, kStays, 5, false},
    {8, "In 8th Level , Score As Targeted Score.", 7, 50, {44, 6, 0}, kStays, 6, false},
    {9, "In 9th Level , Smash 13 Bottles In Rain.", 13, 130, {54, 6, 0}, kStays, 7, true},
    {10,
     "In 10 Level , Smash Down 11 Watermellons In Rain.",
     11,
     110,
     {54, 8, 0},
     Vector3{-70.3f, 0, 0},
     8,
     true},
    {11, "In 11th Level , Break 5 TV Sets.", 6, 50, {64, 8, 0}, Vector3{-70.3f, 0, 0}, 9, false},
    {12,
     "In 12th Level , Break 6 Plates And Break 5 Bottles.",
     11,
     110,
     {54, 8, 0},
     kStays,
     10,
     true},
    {13, "In 13th Level , Break 10 Bottles.", 11, 100, {44, 7, 0}, Vector3{-65, 0, 0}, 11, true},
    {14, "In 14th Level , Score As Targeted Score.", 15, 110, {34, 12, 0}, kStays, 12, true},
    {15, "In 15th Level , Smash Down 7 Watermellons In Rain.", 7, 70, {54, 7, 0}, kStays, 13, true},
    {16,
     "In 16th Level , Break 8 Bottles And 5 Watermellons In Rain.",
     13,
     130,
     {54, 7, 0},
     kStays,
     14,
     true},
    {17, "In 17th Level , Score As Targeted Score.", 15, 120, {34, 12, 0}, kStays, 12, false},
    {18, "In 18th Level , Break 7 Bottles.", 10, 80, {44, 6, 0}, kStays, 15, true},
    {19,
     "In 19 Level , Smash Down 11 Watermellons In Rain.",
     13,
     130,
     {54, 8, 0},
     Vector3{-70.3f, 0, 0},
     16,
     true},
    {20,
     "In 20th Level , Break 8 Bottles And 5 Watermellons In Rain.",
     18,
     180,
     {54, 7, 0},
     kStays,
     17,
     true},
}};

}  // namespace

std::span<const LevelRow> LevelTable() {
    return kLevels;
}

const LevelRow* FindLevel(int level) {
    // Level 0, the value before the first choice in the level list, also ends here and gives null.
    if (level < 1 || level > kLevelCount) return nullptr;
    return &kLevels[static_cast<std::size_t>(level - 1)];
}

}  // namespace arcade
