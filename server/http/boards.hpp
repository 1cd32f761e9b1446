#pragma once
// The boards and achievements the server keeps. The game's own coin board
// and its achievements are taken as the game reports them (coins cannot be
// proven: the menu and the rewarded adverts grant them). The server's
// proven boards take a score only with the replay of the run that made it,
// after a verifier has replayed it.

#include <string_view>

namespace pw::server {

enum class BoardKind { Unknown, Reported, Proven };

// "pellwick_leaderboard_top_player": reported. "pellwick_arcade_level_N"
// (N = 1..20, no leading zero), "pellwick_time_attack",
// "pellwick_distance": proven.
BoardKind KindOfBoard(std::string_view id);

bool IsKnownAchievement(std::string_view id);

}  // namespace pw::server
