#pragma once
// A match as a board sees it: which mode a game scene plays, whether its
// match is over, and its score as the board counts it (Arcade and Time
// Attack points, Distance centimetres: the metres of the distance times 100,
// rounded).

#include <cstdint>
#include <optional>
#include <string_view>

#include "app/verify/run_replay.hpp"

namespace pw {
class World;
}

namespace app {

// The mode of a game scene ("1_Arcade" ...); none for another scene.
std::optional<RunMode> RunModeOfScene(std::string_view scene);
const char* SceneOfRunMode(RunMode mode);
// The preference that skips the mode's start panel.
const char* SkipHelpKey(RunMode mode);

// The match of the world's scene has ended: its result panel is up (a won
// or failed level, a finished Time Attack or Distance game).
bool MatchOver();
// The score of the mode's match in the world; none when the scene holds no
// controller of that mode.
std::optional<std::int64_t> MatchScore(const pw::World& world, RunMode mode);

}  // namespace app
