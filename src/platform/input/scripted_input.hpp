#pragma once
// Plays a list of timed events (a parsed replay file) into an Input.

#include <cstddef>
#include <vector>

#include "platform/input/input.hpp"
#include "platform/input/input_event.hpp"

namespace pw {

class ScriptedInput {
  public:
    ScriptedInput() = default;
    explicit ScriptedInput(std::vector<InputEvent> events);

    // Applies, in list order, every event not yet applied whose time is at
    // or before the frame's start time. The comparison allows 1e-9 s, so an
    // event at 0.1 plays in the frame whose start was summed as 5 x 0.02.
    // Stops at the first later event, so a list out of time order never
    // plays an event before one listed ahead of it.
    void Feed(double frameStartTime, Input& input);

    // Every event has been applied.
    bool Finished() const { return next_ == events_.size(); }

  private:
    std::vector<InputEvent> events_;
    std::size_t next_ = 0;
};

}  // namespace pw
