#include "app/run_recorder.hpp"

#include <gtest/gtest.h>

#include "platform/core/screen.hpp"
#include "platform/input/replay.hpp"
#include "support/recorded_run.hpp"

namespace {

using pwtest::kWinningReplay;
using pwtest::kWinningScore;
using pwtest::LoggedLevelScore;
using pwtest::PlayAndRecord;
using pwtest::Recorded;

// A match is recorded from its scene's build to its result, as one run of
// the level's board with the score the game logged.
TEST(RunRecorder, RecordsAMatchAsOneRunOfItsBoard) {
    const Recorded played = PlayAndRecord(
        kWinningReplay, [](int) { return 0.0166; }, 1000);
    ASSERT_EQ(played.runs.size(), 1u);
    EXPECT_EQ(played.runs[0].leaderboard, pwtest::kLevel1);
    EXPECT_EQ(played.runs[0].score, LoggedLevelScore(played.outcomes));
    const pw::ReplayParseResult parsed = pw::ParseReplay(played.runs[0].replay);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_TRUE(parsed.ended);
    // The player's taps and throws: StartPlay and the view switch (a press
    // is a down and an up), then a down, a move and an up per throw.
    EXPECT_EQ(parsed.events.size(), 4u + 3u * 3u);
}

// A window resized during the match lays the interface and the aim out
// anew, which the run cannot say: such a match leaves no run to submit.
TEST(RunRecorder, KeepsNoRunOfAMatchWhoseWindowChangedSize) {
    const Recorded played = PlayAndRecord(
        kWinningReplay, [](int) { return 0.0166; }, 1000,
        [](pw::World& w, int i) {
            if (i == 400) w.Service<pw::Screen>() = {1920, 1080};
        });
    EXPECT_EQ(LoggedLevelScore(played.outcomes), kWinningScore) << "the level was still won";
    EXPECT_TRUE(played.runs.empty());
}

// A stick already off centre when the match begins (moved in the menu) is
// where the run starts: its place is the run's first event.
TEST(RunRecorder, OpensTheRunWithAStickHeldOffCentre) {
    const Recorded played = PlayAndRecord(
        kWinningReplay, [](int) { return 0.0166; }, 1000,
        [](pw::World& w, int i) {
            if (i != 0) return;
            pw::InputEvent stick;
            stick.type = pw::InputEvent::Type::PadAxis;
            stick.axis = pw::PadAxis::LeftY;
            stick.value = -0.25f;
            w.input().Apply(stick);
        });
    ASSERT_EQ(played.runs.size(), 1u);
    const pw::ReplayParseResult parsed = pw::ParseReplay(played.runs[0].replay);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    ASSERT_FALSE(parsed.events.empty());
    EXPECT_EQ(parsed.events[0].type, pw::InputEvent::Type::PadAxis);
    EXPECT_EQ(parsed.events[0].axis, pw::PadAxis::LeftY);
    EXPECT_EQ(parsed.events[0].value, -0.25f);
    EXPECT_EQ(parsed.events[0].time, 0.0);
}

}  // namespace
