// The auto render scale on made-up frame costs: a scene whose cost grows
// with the pixels drawn (a fixed part plus a part times the scale squared),
// frames of 1/60 s, and the scale it settles on and how often it moves.

#include "platform/render/render_scale_governor.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using pw::RenderScaleGovernor;

constexpr double kPeriod = 1.0 / 60.0;  // the renderer may take 8.3 ms of it

struct Outcome {
    float scale = 1.0f;
    int changes = 0;
    double lastChange = -1.0;
};

// Feeds `seconds` of frames, the cost of each given by `cost(time, scale)`.
Outcome Feed(RenderScaleGovernor& g, double from, double seconds,
             const std::function<double(double, float)>& cost) {
    Outcome run;
    float before = g.scale();
    for (double t = from; t < from + seconds; t += kPeriod) {
        g.AddFrame(t, cost(t, g.scale()), kPeriod);
        if (g.scale() != before) {
            ++run.changes;
            run.lastChange = t;
            before = g.scale();
        }
    }
    run.scale = g.scale();
    return run;
}

// A scene costing `fixed` ms plus `pixels` ms at the full scale.
std::function<double(double, float)> Scene(double fixed, double pixels) {
    return [=](double, float s) { return (fixed + pixels * s * s) / 1000.0; };
}

TEST(RenderScaleGovernor, SettlesOnAScaleThatFitsAndStaysThere) {
    struct Case {
        const char* name;
        double fixed, pixels;
        float settled;
    } cases[] = {
        // 5 ms in all: room to spare at the full scale.
        {"light", 1.0, 4.0, 1.0f},
        // 12 ms at 1.0; 0.85 would cost 1 + 11 * 0.7225 = 8.9 ms, over 8.3;
        // 0.7 costs 6.4 ms, and 0.85 is never expected to fit from there.
        {"heavy", 1.0, 11.0, 0.7f},
        // 40 ms: even half the pixels each way cost 11 ms; it stops at the floor.
        {"far too heavy", 4.0, 36.0, 0.5f},
    };
    for (const Case& c : cases) {
        RenderScaleGovernor g;
        const Outcome run = Feed(g, 0.0, 60.0, Scene(c.fixed, c.pixels));
        EXPECT_FLOAT_EQ(run.scale, c.settled) << c.name;
        EXPECT_LE(run.changes, 3) << c.name << ": no pumping";
        if (run.changes > 0) {
            EXPECT_LT(run.lastChange, 5.0) << c.name << " settles within seconds";
        }
    }
}

TEST(RenderScaleGovernor, NothingMovesWithinTheFirstSecondNorForLoneSlowFrames) {
    RenderScaleGovernor g;
    Outcome run = Feed(g, 0.0, 0.95, Scene(0, 30.0));
    EXPECT_EQ(run.changes, 0) << "judged only over a whole second";

    RenderScaleGovernor spiky;
    // One frame in ten takes 30 ms (a load, a hitch), the rest 3 ms.
    int frame = 0;
    run = Feed(spiky, 0.0, 30.0, [&](double, float) { return ++frame % 10 == 0 ? 0.030 : 0.003; });
    EXPECT_EQ(run.changes, 0);
    EXPECT_FLOAT_EQ(run.scale, 1.0f);
}

TEST(RenderScaleGovernor, RisesStepByStepWhenTheLoadGoesAndWaitsLongerAfterAFailedRise) {
    RenderScaleGovernor g;
    Feed(g, 0.0, 10.0, Scene(2.0, 40.0));
    ASSERT_FLOAT_EQ(g.scale(), 0.5f);
    // The load goes: 1.5 ms at any scale. Each step up waits two judged seconds.
    Outcome run = Feed(g, 10.0, 30.0, Scene(1.5, 0.0));
    EXPECT_FLOAT_EQ(run.scale, 1.0f);
    EXPECT_EQ(run.changes, static_cast<int>(RenderScaleGovernor::kSteps.size()) - 1);
    EXPECT_GE(run.lastChange, 10.0 + 2.0 * (RenderScaleGovernor::kSteps.size() - 1) - 1.0);

    // A scene that fits well below the full scale but misses its budget at
    // it: each rise to the full scale is taken back, and each makes the next
    // wait at least twice as long.
    RenderScaleGovernor bursts;
    std::vector<double> rises;
    float before = bursts.scale();
    for (double t = 0.0; t < 120.0; t += kPeriod) {
        bursts.AddFrame(t, bursts.scale() > 0.9f ? 0.012 : 0.002, kPeriod);
        if (bursts.scale() == 1.0f && before < 1.0f) rises.push_back(t);
        before = bursts.scale();
    }
    ASSERT_GE(rises.size(), 3u);
    for (std::size_t i = 2; i < rises.size(); ++i)
        EXPECT_GT(rises[i] - rises[i - 1], rises[i - 1] - rises[i - 2]) << "rise " << i;
}

TEST(RenderScaleGovernor, ResetReturnsToTheFullScale) {
    RenderScaleGovernor g;
    Feed(g, 0.0, 5.0, Scene(0, 40.0));
    ASSERT_LT(g.scale(), 1.0f);
    g.Reset();
    EXPECT_FLOAT_EQ(g.scale(), 1.0f);
}

}  // namespace

namespace {

TEST(RenderScaleGovernor, AStepDownThatSavesNothingIsTakenBackAndTriedEverMoreRarely) {
    // 12 ms at any scale, plus 2.5 ms for stretching a smaller picture over
    // the window: a renderer that pixels do not bind.
    RenderScaleGovernor g;
    std::vector<double> lowerings;
    float before = g.scale();
    for (double t = 0.0; t < 300.0; t += kPeriod) {
        g.AddFrame(t, g.scale() < 1.0f ? 0.0145 : 0.012, kPeriod);
        if (g.scale() < before) lowerings.push_back(t);
        before = g.scale();
    }
    EXPECT_FLOAT_EQ(g.scale(), 1.0f);
    // At 1, 33, 96, 219 s or so: after each, 30, 60, 120 s at the full scale.
    ASSERT_GE(lowerings.size(), 2u);
    EXPECT_LE(lowerings.size(), 4u);
    for (std::size_t i = 1; i < lowerings.size(); ++i)
        EXPECT_GE(lowerings[i] - lowerings[i - 1], 30.0 * (1 << (i - 1))) << "lowering " << i;
}

}  // namespace
