#pragma once
// Hands a finished match to the game-services provider for a board that
// the server proves by replaying the run: the Arcade level's final score,
// the Time Attack score or the Distance in centimetres, with the run's
// replay. A run without a replay (none recorded) is not submitted.

#include <cstdint>
#include <string>

namespace pw {
class World;
}

// The board of an Arcade level (1..20).
std::string ArcadeBoard(int level);
// Metres as the whole centimetres a board keeps.
std::int64_t DistanceBoardScore(float metres);

// Returns whether the run went to the provider.
bool SubmitFinishedRun(pw::World& world, const std::string& leaderboard, std::int64_t score);
