#pragma once
// The twenty Arcade levels: what each gives the player, what it asks for,
// where it puts the slingshot's spawn area and the dead zone, which
// scenery group it copies and whether it rains.

#include <optional>
#include <span>

#include "platform/core/math.hpp"

namespace arcade {

inline constexpr int kLevelCount = 20;

struct LevelRow {
    int level;
    const char* objective;  // shown exactly, blank before each comma included
    int startArrowsCount;
    int levelScore;  // the target score, and the coins paid for a win
    pw::Vector3 spawnArea;
    std::optional<pw::Vector3> deadZone;  // empty: left where the scene put it
    std::optional<int> scenery;           // index into LevelData; empty in level 1
    bool rain;
};

std::span<const LevelRow> LevelTable();
// The row of a level, or null for a number outside 1..20.
const LevelRow* FindLevel(int level);

}  // namespace arcade
