#include "platform/input/scripted_input.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/input/replay.hpp"
#include "platform/input/replay_recorder.hpp"
#include "support/log_capture.hpp"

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

// ---- Presses by widget name -------------------------------------------------

constexpr ViewportPoint kPlayCentre{0.25f, 0.75f};

InputEvent PressAt(double time, std::string name) {
    InputEvent e;
    e.time = time;
    e.type = InputEvent::Type::Press;
    e.name = std::move(name);
    return e;
}

InputEvent KeyAt(double time) {
    InputEvent e;
    e.time = time;
    e.type = InputEvent::Type::Key;
    e.key = Key::R;
    e.pressed = true;
    return e;
}

// Knows one widget, "Play".
std::optional<ViewportPoint> ResolvePlay(std::string_view name, std::string& problem) {
    if (name == "Play") return kPlayCentre;
    problem = "no such widget";
    return std::nullopt;
}

struct Applied {
    int frame;
    InputEvent event;
};

// Runs frames of 0.02 s and returns every event that reached the Input.
std::vector<Applied> Play(ScriptedInput& script, int frames) {
    Input input;
    std::vector<Applied> applied;
    int frame = 0;
    input.SetRecorder([&](const InputEvent& e) { applied.push_back({frame, e}); });
    double start = 0;
    for (frame = 0; frame < frames; ++frame, start += 0.02) {
        input.BeginFrame();
        script.Feed(start, input);
    }
    return applied;
}

TEST(ScriptedInputPress, TapsTheWidgetCentreOverTwoFramesOfItsOwn) {
    // Two presses due in frame 5, a move listed with them and a key due in
    // the frame of the first release: each press takes a down frame and an
    // up frame, and the rest follows in list order afterwards.
    ScriptedInput script({PressAt(0.1, "Play"), PressAt(0.1, "Play"), MoveAt(0.1, 0.9f),
                          KeyAt(0.12), MoveAt(0.3, 0.1f)});
    script.SetPressResolver(ResolvePlay);
    const std::vector<Applied> applied = Play(script, 20);

    using T = InputEvent::Type;
    const std::vector<std::pair<int, T>> expected = {
        {5, T::Down}, {6, T::Up},  {7, T::Down},  {8, T::Up},
        {9, T::Move}, {9, T::Key}, {15, T::Move},
    };
    ASSERT_EQ(applied.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i));
        EXPECT_EQ(applied[i].frame, expected[i].first);
        EXPECT_EQ(applied[i].event.type, expected[i].second);
    }
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(applied[i].event.point, kPlayCentre);
    // The down keeps the press's time, the up takes its frame's start, so a
    // recording of the run replays both in the same frames.
    EXPECT_DOUBLE_EQ(applied[0].event.time, 0.1);
    EXPECT_NEAR(applied[1].event.time, 0.12, 1e-9);
    EXPECT_TRUE(script.Finished());
}

TEST(ScriptedInputPress, WaitsForItsReleaseBeforeItIsFinished) {
    ScriptedInput script({PressAt(0, "Play")});
    script.SetPressResolver(ResolvePlay);
    Input input;
    script.Feed(0, input);
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_FALSE(script.Finished());
    input.BeginFrame();
    script.Feed(0.02, input);
    EXPECT_TRUE(input.PointerWentUp());
    EXPECT_TRUE(script.Finished());
}

TEST(ScriptedInputPress, ThatCannotBeResolvedIsOneWarningAndNothingElse) {
    struct Case {
        const char* name;
        bool withResolver;
        const char* reason;
    };
    for (const Case& c : {Case{"Missing", true, "no such widget"},
                          Case{"Play", false, "nothing resolves widget names"}}) {
        SCOPED_TRACE(c.name);
        pwtest::LogCapture log;
        ScriptedInput script({PressAt(0.1, c.name), MoveAt(0.1, 0.9f)});
        if (c.withResolver) script.SetPressResolver(ResolvePlay);
        const std::vector<Applied> applied = Play(script, 10);
        // The move after it plays in the same frame, as if the press were not there.
        ASSERT_EQ(applied.size(), 1u);
        EXPECT_EQ(applied[0].frame, 5);
        EXPECT_EQ(applied[0].event.type, InputEvent::Type::Move);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
        EXPECT_NE(log.lines()[0].text.find(std::string("'") + c.name + "'"), std::string::npos);
        EXPECT_NE(log.lines()[0].text.find(c.reason), std::string::npos);
    }
}

}  // namespace
}  // namespace pw
