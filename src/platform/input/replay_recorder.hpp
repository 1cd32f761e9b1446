#pragma once
// Collects the input events of a run and writes them as a replay file.
//
// Installed as the Input's recorder; the runner stamps each event's time
// before it reaches the Input.

#include <string>
#include <vector>

#include "platform/input/input_event.hpp"

namespace pw {

class ReplayRecorder {
  public:
    void Record(const InputEvent& event) { events_.push_back(event); }

    const std::vector<InputEvent>& Events() const { return events_; }
    void Clear() { events_.clear(); }

    // Writes FormatReplay of the events to `path`, replacing the file.
    // Returns false, with the reason in *error when given, if it cannot.
    bool Save(const std::string& path, std::string* error) const;

  private:
    std::vector<InputEvent> events_;
};

}  // namespace pw
