#pragma once
// The runs the game recorded to be proven: a world service
// (`world.Service<FinishedRuns>()`). At the end of every match in a mode
// with a board of its own (an Arcade level 1-20, Time Attack, Distance) the
// runner adds the match's run replay with its score, on the main thread, at
// the end of the match's last frame. A provider that submits scores
// subscribes to `finished`.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/event.hpp"

struct FinishedRun {
    // "pellwick_arcade_level_N", "pellwick_time_attack" or "pellwick_distance".
    std::string leaderboard;
    // Arcade and Time Attack: the match's points; Distance: centimetres.
    std::int64_t score = 0;
    // The run replay that plays that score again.
    std::string replay;
};

class FinishedRuns {
  public:
    pw::Event<const FinishedRun&> finished;

    void Add(FinishedRun run) {
        last_ = std::move(run);
        finished.Raise(*last_);
    }
    // The run that ended last, if any ended yet.
    const std::optional<FinishedRun>& last() const { return last_; }

  private:
    std::optional<FinishedRun> last_;
};
