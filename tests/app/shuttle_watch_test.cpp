// What the bot learns of a cart's load from watching it: the straight line
// until it has seen both turns, then the run folded back at the turning
// places; a stop is no turn, and a stopped load is predicted to stay.

#include "app/shuttle_watch.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using app::ShuttleWatch;

constexpr double kStep = 0.02;  // a frame
constexpr float kLow = -1.5f, kHigh = 2.0f;
constexpr float kLeg = kHigh - kLow;  // seconds per leg at 1 m/s

// A load shuttling at 1 m/s between kLow and kHigh, starting at kHigh.
float Shuttle(double t) {
    const float phase = std::fmod(static_cast<float>(t), 2.0f * kLeg);
    return phase < kLeg ? kHigh - phase : kLow + (phase - kLeg);
}

ShuttleWatch Watched(double seconds) {
    ShuttleWatch watch;
    for (int i = 0; i * kStep <= seconds + 1e-9; ++i)
        watch.See(Shuttle(i * kStep), i * kStep);
    return watch;
}

TEST(ShuttleWatch, PredictsTheRunAndItsTurnsOnceBothAreSeen) {
    struct Case {
        const char* name;
        double watched;
        float ahead;
        bool learned;
        float expected;
    };
    const Case cases[] = {
        {"first leg, straight on", 1.0, 1.0f, false, 0.0f},
        {"first leg, past the end it has not seen", 1.0, 4.0f, false, -3.0f},
        {"one turn seen is not enough", 5.0, 3.0f, false, 3.0f},
        {"both seen, before the next turn", 9.0, 1.0f, true, -1.0f},
        {"both seen, through the low turn", 9.0, 2.0f, true, -1.0f},
        {"both seen, back to the high end", 9.0, 5.0f, true, kHigh},
        {"both seen, through both turns", 9.0, 6.0f, true, 1.0f},
    };
    for (const Case& c : cases) {
        const ShuttleWatch watch = Watched(c.watched);
        EXPECT_EQ(watch.Learned(), c.learned) << c.name;
        EXPECT_NEAR(watch.Ahead(c.ahead), c.expected, 0.03f) << c.name;
    }
}

TEST(ShuttleWatch, AStopIsNoTurnAndAStoppedLoadStays) {
    ShuttleWatch watch;
    double t = 0.0;
    float x = 1.0f;
    auto run = [&](float velocity, double seconds) {
        for (double end = t + seconds; t < end - 1e-9; t += kStep) {
            x += velocity * static_cast<float>(kStep);
            watch.See(x, t);
        }
    };
    run(-1.0f, 1.0);
    run(0.0f, 1.0);
    EXPECT_NEAR(watch.Ahead(2.0f), x, 1e-4f) << "a stopped load moves on";
    run(-1.0f, 1.0);
    run(1.0f, 1.0);
    EXPECT_FALSE(watch.Learned()) << "the stop was taken for a turn";
    // Another stop, then back: it turned at the stop (x 0), after turning at
    // -1; from -0.5 going down, 2 s on it is back at -0.5 going down.
    run(0.0f, 0.5);
    run(-1.0f, 0.5);
    EXPECT_TRUE(watch.Learned());
    EXPECT_NEAR(watch.Ahead(2.0f), -0.5f, 0.03f);
    EXPECT_NEAR(watch.Ahead(0.75f), -0.75f, 0.03f);
    EXPECT_NEAR(watch.Ahead(1.25f), -0.25f, 0.03f);
}

TEST(ShuttleWatch, KnowsNothingBeforeASighting) {
    EXPECT_FALSE(ShuttleWatch{}.Learned());
    EXPECT_EQ(ShuttleWatch{}.Ahead(1.0f), 0.0f);
}

}  // namespace
