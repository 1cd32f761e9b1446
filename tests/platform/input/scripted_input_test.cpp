#include "platform/input/scripted_input.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/input/replay.hpp"
#include "platform/input/replay_recorder.hpp"

namespace pw {
namespace {

InputEvent MoveAt(double time, float x) {
    InputEvent e;
    e.time = time;
    e.type = InputEvent::Type::Move;
    e.point = {x, 0.5f};
    return e;
}

// Runs frames of `dt` seconds, with frame starts summed frame by frame as a
// runner does, and returns the frame index at which each event was applied
// (in the order applied).
std::vector<int> AppliedFrames(ScriptedInput& script, double dt, int frames) {
    Input input;
    std::vector<int> applied;
    int frame = 0;
    input.SetRecorder([&](const InputEvent&) { applied.push_back(frame); });
    double start = 0;
    for (frame = 0; frame < frames; ++frame, start += dt) {
        input.BeginFrame();
        script.Feed(start, input);
    }
    return applied;
}

TEST(ScriptedInput, AppliesEachEventInTheFrameThatStartsAtOrAfterIt) {
    // Frame k starts at k x 0.02 s, summed; frames 10 and 13 start a hair
    // before 0.2 and 0.26.
    const std::vector<std::pair<double, int>> cases = {
        {0.0, 0},  {0.01, 1}, {0.02, 1},  {0.1, 5},  {0.1, 5},      {0.1001, 6},
        {0.11, 6}, {0.2, 10}, {0.26, 13}, {0.3, 15}, {0.30001, 16},
    };
    std::vector<InputEvent> events;
    std::vector<int> expected;
    for (const auto& [time, frame] : cases) {
        events.push_back(MoveAt(time, 0.5f));
        expected.push_back(frame);
    }
    ScriptedInput script(events);
    EXPECT_FALSE(script.Finished());
    EXPECT_EQ(AppliedFrames(script, 0.02, 17), expected);
    EXPECT_TRUE(script.Finished());
}

TEST(ScriptedInput, FinishesOnlyAfterTheLastEvent) {
    ScriptedInput empty;
    EXPECT_TRUE(empty.Finished());

    ScriptedInput script({MoveAt(0.1, 0.2f), MoveAt(0.2, 0.8f)});
    Input input;
    script.Feed(0.15, input);
    EXPECT_FALSE(script.Finished());
    EXPECT_FLOAT_EQ(input.PointerPosition().x, 0.2f);
    script.Feed(0.2, input);
    EXPECT_TRUE(script.Finished());
    EXPECT_FLOAT_EQ(input.PointerPosition().x, 0.8f);
    script.Feed(0.3, input);  // nothing left: no event applied twice
    EXPECT_FLOAT_EQ(input.PointerPosition().x, 0.8f);
}

// A run at 60 frames a second, recorded with each event stamped at its
// frame's start, replays every event in the frame it was recorded in.
TEST(ScriptedInput, ReplaysARecordingInTheFramesItWasRecordedIn) {
    const double dt = 1.0 / 60;
    const std::vector<int> recordedFrames = {1, 2, 7, 59, 60, 61, 600, 3599};
    ReplayRecorder recorder;
    {
        double start = 0;
        std::size_t next = 0;
        for (int frame = 0; next < recordedFrames.size(); ++frame, start += dt) {
            if (frame == recordedFrames[next]) {
                recorder.Record(MoveAt(start, 0.5f));
                ++next;
            }
        }
    }
    const ReplayParseResult parsed = ParseReplay(FormatReplay(recorder.Events()));
    ASSERT_TRUE(parsed.ok) << parsed.error;
    ScriptedInput script(parsed.events);
    EXPECT_EQ(AppliedFrames(script, dt, 3600), recordedFrames);
}

}  // namespace
}  // namespace pw
