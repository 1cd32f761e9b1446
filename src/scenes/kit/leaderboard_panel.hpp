#pragma once
// The leaderboard panel's content in its box: the board's name between
// the previous and next buttons, ten rows of rank, name and score, the
// player's own rank and the status line, run by a `LeaderboardBoards` on
// the panel (so a board is read each time the panel opens).

#include "platform/core/world.hpp"
#include "scenes/kit/ui_kit.hpp"

class LeaderboardBoards;

namespace scenes {

// `box`: the panel's box, 1200 x 920 reference units; the rows start
// under its title.
pw::Ref<LeaderboardBoards> AddLeaderboardBoards(UiKit& ui, pw::Ref<pw::SceneObject> panel,
                                                pw::Ref<pw::SceneObject> box);

}  // namespace scenes
