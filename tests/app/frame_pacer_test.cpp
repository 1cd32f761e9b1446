// Frame pacing: which pacing a run gets, and the limiter's arithmetic told
// the time by the test (nothing sleeps): an even cadence that does not drift
// with oversleeps, a fresh start instead of a burst after a stall, and no
// pacing at all for a period of 0.

#include "app/frame_pacer.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using app::ChoosePacing;
using app::FrameLimiter;
using app::PacingRequest;

struct ChoiceCase {
    const char* name;
    PacingRequest request;
    bool vsync;
    double period;
};

TEST(FramePacing, EachKindOfRunGetsItsPacing) {
    const ChoiceCase cases[] = {
        {"window with vsync", {false, false, {}, true, 144}, true, 0.0},
        {"window without vsync, known display rate",
         {false, false, {}, false, 75},
         false,
         1.0 / 75},
        {"window without vsync, unknown rate", {false, false, {}, false, 0}, false, 1.0 / 60},
        {"--fps beats vsync", {false, false, 30, true, 60}, false, 1.0 / 30},
        {"--fps 0 uncaps a window", {false, false, 0, true, 60}, false, 0.0},
        {"fixed-dt window is still paced", {false, true, {}, false, 0}, false, 1.0 / 60},
        {"headless in real time", {true, false, {}, false, 0}, false, 1.0 / 60},
        {"headless simulation", {true, true, {}, false, 0}, false, 0.0},
        {"headless --fps", {true, true, 20, false, 0}, false, 1.0 / 20},
    };
    for (const ChoiceCase& c : cases) {
        const app::Pacing p = ChoosePacing(c.request);
        EXPECT_EQ(p.useVsync, c.vsync) << c.name;
        EXPECT_DOUBLE_EQ(p.period, c.period) << c.name;
    }
}

// How long a window waits after a frame: as paced while it draws; at the
// display's rate when it rested under vsync (no swap waits for it); at a
// few frames a second while hidden.
TEST(FramePacing, ARestingOrHiddenWindowWaitsLonger) {
    const app::Pacing vsync{true, 0.0};
    const app::Pacing limited{false, 1.0 / 60};
    const app::Pacing slow{false, 1.0 / 4};
    const app::Pacing uncapped{false, 0.0};
    struct Case {
        const char* name;
        app::Pacing pacing;
        int refreshHz;
        bool hidden, drawn;
        double period;
    };
    const Case cases[] = {
        {"vsync, drawn: the swap waits", vsync, 144, false, true, 0.0},
        {"vsync, rested: the display's rate", vsync, 144, false, false, 1.0 / 144},
        {"vsync, rested, rate unknown", vsync, 0, false, false, 1.0 / 60},
        {"limiter, rested: its own rate", limited, 144, false, false, 1.0 / 60},
        {"uncapped stays uncapped", uncapped, 60, false, false, 0.0},
        {"hidden under vsync", vsync, 60, true, false, 0.1},
        {"hidden with the limiter", limited, 60, true, false, 0.1},
        {"hidden and uncapped", uncapped, 60, true, false, 0.1},
        {"hidden keeps a slower asked rate", slow, 60, true, false, 0.25},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(app::WaitPeriod(c.pacing, c.refreshHz, c.hidden, c.drawn), c.period)
            << c.name;
}

// Runs the limiter over frames that take `work` seconds each and sleeps
// that end `oversleep` late; returns each frame's start time.
std::vector<double> Simulate(FrameLimiter& limiter, const std::vector<double>& work,
                             double oversleep) {
    std::vector<double> starts;
    double now = 0.0;
    for (const double w : work) {
        starts.push_back(now);
        now += w;
        const double wake = limiter.NextStart(now);
        EXPECT_GE(wake, now) << "a frame may never start in the past";
        if (wake > now) now = wake + oversleep;
    }
    return starts;
}

constexpr double kPeriod = 1.0 / 60;

TEST(FrameLimiter, ShortFramesStartOnAnEvenCadenceThatOversleepsDoNotStretch) {
    FrameLimiter limiter(kPeriod);
    const std::vector<double> work(600, 0.002);
    const auto starts = Simulate(limiter, work, 0.0003);
    // Every sleep ends late by the same amount, yet frames stay exactly a
    // period apart: ten seconds of frames take ten seconds.
    EXPECT_NEAR(starts.back() - starts[1], 598 * kPeriod, 1e-9);
    for (std::size_t i = 2; i < starts.size(); ++i) {
        EXPECT_NEAR(starts[i] - starts[i - 1], kPeriod, 1e-9) << "frame " << i;
    }
}

TEST(FrameLimiter, ASlowFrameIsFollowedAtOnceThenTheCadenceResumes) {
    FrameLimiter limiter(kPeriod);
    // Frame 2 takes 1.5 periods: frame 3 starts the moment it ends, and
    // frame 4 is back on the old cadence (no frame is lost or added).
    const auto starts = Simulate(limiter, {0.001, 0.001, 1.5 * kPeriod, 0.001, 0.001}, 0.0);
    EXPECT_NEAR(starts[3], starts[2] + 1.5 * kPeriod, 1e-12);
    EXPECT_NEAR(starts[4], starts[1] + 3 * kPeriod, 1e-12);
}

TEST(FrameLimiter, AfterAStallItStartsAfreshInsteadOfRushingFrames) {
    FrameLimiter limiter(kPeriod);
    // A half-second stall (a window being dragged, a debugger): the frames
    // after it are a whole period apart again, not squeezed to catch up.
    const auto starts = Simulate(limiter, {0.001, 0.001, 0.5, 0.001, 0.001, 0.001}, 0.0);
    for (std::size_t i = 4; i < starts.size(); ++i) {
        EXPECT_NEAR(starts[i] - starts[i - 1], kPeriod, 1e-12) << "frame " << i;
    }
}

TEST(FrameLimiter, APeriodOfZeroNeverWaits) {
    FrameLimiter limiter(0.0);
    for (const double now : {0.0, 0.001, 5.0})
        EXPECT_EQ(limiter.NextStart(now), now);
}

}  // namespace
