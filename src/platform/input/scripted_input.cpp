/*
 * Feeds due events to the Input in list order, one Feed call per frame, and splits a press into a
 * down now and a release kept in pendingRelease_ for the next call. Feed serves that release
 * before anything else.
 */
#include "platform/input/scripted_input.hpp"

#include <utility>

#include "platform/device/log.hpp"

namespace pw {
namespace {

constexpr double kTimeTolerance = 1e-9;

}  // namespace

ScriptedInput::ScriptedInput(std::vector<InputEvent> events) : events_(std::move(events)) {}

void ScriptedInput::Feed(double frameStartTime, Input& input) {
    if (pendingRelease_) {
        InputEvent up = *std::exchange(pendingRelease_, std::nullopt);
        up.time = frameStartTime;
        input.Apply(up);
        return;
    }
    while (next_ < events_.size() && events_[next_].time <= frameStartTime + kTimeTolerance) {
        // next_ moves on before the press is tried, so a press that cannot be resolved is dropped,
        // not retried.
        const InputEvent& event = events_[next_++];
        if (event.type != InputEvent::Type::Press) {
            input.Apply(event);
        } else if (StartPress(event, input)) {
            return;
        }
    }
}

bool ScriptedInput::StartPress(const InputEvent& press, Input& input) {
    std::string problem = "nothing resolves widget names";
    const std::optional<ViewportPoint> point =
        resolver_ ? resolver_(press.name, problem) : std::nullopt;
    if (!point) {
        Log::Warning("replay press '" + press.name + "' ignored: " + problem);
        return false;
    }
    InputEvent down;
    down.time = press.time;
    down.type = InputEvent::Type::Down;
    down.point = *point;
    input.Apply(down);
    // The copied time does not last: Feed overwrites it when it applies the release.
    InputEvent up = down;
    up.type = InputEvent::Type::Up;
    pendingRelease_ = up;
    return true;
}

}  // namespace pw
