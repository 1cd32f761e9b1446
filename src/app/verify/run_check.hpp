#pragma once
// Proves a score: plays a run replay again headless through the game's own
// code (real physics, no picture or sound, the frame times of the replay,
// nothing read from or written to any data folder) and accepts the score
// only when the run makes exactly that score on that board.
//
// Callable any number of times in one process, one check at a time (the
// game's code runs on one thread; a worker checks in parallel by running
// more processes), and not while a world of the game plays in the same
// process (the scenes' class-wide references would reach it): each check
// builds a world of its own and puts the run-long record, the random
// generators and the terminal log back as they were.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/verify/run_replay.hpp"

namespace pw {
class World;
}

namespace app {

struct RunCheck {
    bool accepted = false;
    // Why a run was refused, in a sentence; empty when accepted.
    std::string reason;
    std::string leaderboard;
    // The score the run made when played (0 when it was not played).
    std::int64_t score = 0;
};

RunCheck CheckRun(std::string_view replayText, std::string_view leaderboard,
                  std::int64_t claimedScore);

// What playing a run gave.
struct PlayedRun {
    bool ended = false;        // the match reached its result
    std::int64_t score = 0;    // as the board counts it
    std::uint64_t frames = 0;  // frames played
    double seconds = 0.0;      // the run's own time (its frame times, summed)
};

// The state a run started from, put on a world that has its scenes but no
// scene yet: the run-long record as a fresh launch has it with the run's
// level, the equipped slingshot and start panel in the world's preferences,
// the pull settings, the bindings, the screen's size, the random generators
// and the clocks. The world's preferences are changed: a world of its own.
void ApplyRunStart(pw::World& world, const RunHeader& header);
// The aim's sensitivity, once the run's scene is built (it loads the settings).
void ApplyRunSensitivity(const RunHeader& header);

// Plays the run as CheckRun does, until its match ends or its frames run out.
PlayedRun PlayRun(const RunReplay& run);

}  // namespace app
