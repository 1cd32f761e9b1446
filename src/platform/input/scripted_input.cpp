#include "platform/input/scripted_input.hpp"

#include <utility>

namespace pw {
namespace {

constexpr double kTimeTolerance = 1e-9;

}  // namespace

ScriptedInput::ScriptedInput(std::vector<InputEvent> events) : events_(std::move(events)) {}

void ScriptedInput::Feed(double frameStartTime, Input& input) {
    while (next_ < events_.size() && events_[next_].time <= frameStartTime + kTimeTolerance) {
        input.Apply(events_[next_]);
        ++next_;
    }
}

}  // namespace pw
