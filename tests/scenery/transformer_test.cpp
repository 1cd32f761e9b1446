// The motion tweener: easing, delays, restarts and refusals of each channel,
// the pulse phases of the scale channel, and how it keeps to scaled time.
//
// Expected values use the same single-precision clock as the component: the
// fixed step summed step by step, so that e.g. five steps read 0.099999994 s,
// just short of 0.1.

#include "scenery/transformer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/ui/rect_transform.hpp"

namespace {

using pw::Quaternion;
using pw::Vector3;

constexpr float kStep = pw::Time::kFixedDeltaTime;

// Scaled time after `steps` physics steps, as a channel's clock sums it.
float Elapsed(int steps) {
    float t = 0.0f;
    for (int i = 0; i < steps; ++i)
        t += kStep;
    return t;
}

// The quarter-sine ease-out fraction.
float Ease(float elapsed, float duration) {
    return std::sin(elapsed / duration * 3.1415927f * 0.5f);
}

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectExactly(Vector3 actual, Vector3 expected) {
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
}

// The same rotation, whichever sign the quaternion carries.
void ExpectSameRotation(Quaternion actual, Quaternion expected) {
    EXPECT_NEAR(std::abs(Quaternion::Dot(actual, expected)), 1.0f, 1e-6f);
}

// A world with one object carrying a Transformer; one physics step a frame.
struct Rig {
    pw::World world;
    pw::Ref<pw::SceneObject> object = world.CreateObject("tweened");
    pw::Ref<Transformer> tween = object->AddComponent<Transformer>();

    pw::Transform& transform() const { return object->transform(); }
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i)
            world.Frame(0.02);
    }
    // The local scale after each of the next `steps` steps, with whether the
    // scale channel was still active then. Index 0 is the first step.
    struct Sample {
        Vector3 scale;
        bool scaling;
    };
    std::vector<Sample> TraceScale(int steps) {
        std::vector<Sample> trace;
        for (int i = 0; i < steps; ++i) {
            Step();
            trace.push_back({transform().localScale(), tween->scaling()});
        }
        return trace;
    }
};

struct TransformerTest : ::testing::Test, Rig {};

// ---- Move ------------------------------------------------------------------------

TEST_F(TransformerTest, MoveEasesOutAlongAQuarterSineAndEndsOnTheTarget) {
    tween->MoveTo({10, 0, 0}, 1.0f, 0.0f);
    int done = 0;
    for (int steps : {1, 5, 25, 49}) {
        Step(steps - done);
        done = steps;
        SCOPED_TRACE(steps);
        EXPECT_FLOAT_EQ(transform().position().x, 10.0f * Ease(Elapsed(steps), 1.0f));
        EXPECT_EQ(transform().position().y, 0.0f);
        EXPECT_TRUE(tween->moving());
    }
    // Fifty steps sum to 0.99999958 s, but the sine has reached 1 by then.
    Step();
    ExpectExactly(transform().position(), {10, 0, 0});
    EXPECT_FALSE(tween->moving());

    // Once ended the channel leaves the object alone.
    transform().SetPosition({3, 3, 3});
    Step(5);
    ExpectExactly(transform().position(), {3, 3, 3});
}

TEST_F(TransformerTest, MoveCalledDuringAMoveRestartsFromThePresentPositionAfterItsOwnDelay) {
    tween->MoveTo({10, 0, 0}, 1.0f, 0.03f);
    Step(12);
    const Vector3 halfway = transform().position();
    ASSERT_GT(halfway.x, 0.0f);

    tween->MoveTo({0, 5, 0}, 0.5f, 0.1f);
    Step(6);  // a fresh 0.1 s delay takes six steps: five sum to just under it
    ExpectExactly(transform().position(), halfway);

    Step();
    ExpectNear(transform().position(), Vector3::Lerp(halfway, {0, 5, 0}, Ease(kStep, 0.5f)));
    Step(23);
    EXPECT_TRUE(tween->moving());
    Step();  // the 25th step of the new move passes its 0.5 s
    ExpectExactly(transform().position(), {0, 5, 0});
    EXPECT_FALSE(tween->moving());
}

TEST_F(TransformerTest, MoveOfA3DObjectWorksInWorldSpaceUnderAParent) {
    auto parent = world.CreateObject("parent");
    parent->transform().SetPosition({5, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    object->SetParent(parent, false);
    transform().SetPosition({1, 1, 1});

    tween->MoveTo({-3, 4, 2}, 0.3f, 0.0f);
    Step();
    ExpectNear(transform().position(), Vector3::Lerp({1, 1, 1}, {-3, 4, 2}, Ease(kStep, 0.3f)));
    Step(20);
    ExpectNear(transform().position(), {-3, 4, 2});
    EXPECT_FALSE(tween->moving());
}

TEST_F(TransformerTest, MoveOfAnInterfaceElementDrivesItsAnchoredPositionAndIgnoresZ) {
    auto rect = object->AddComponent<pw::RectTransform>();
    rect->anchoredPosition = {10, 20};
    transform().SetPosition({7, 8, 9});  // an element's transform position is not its place

    tween->MoveTo({110, -80, 55}, 0.3f, 0.0f);
    Step();
    const float e = Ease(kStep, 0.3f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, pw::mathf::Lerp(10, 110, e));
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, pw::mathf::Lerp(20, -80, e));
    Step(14);
    EXPECT_FALSE(tween->moving());
    EXPECT_EQ(rect->anchoredPosition, (pw::Vector2{110, -80}));
    ExpectExactly(transform().position(), {7, 8, 9});
}

// ---- Delay -----------------------------------------------------------------------

// A channel's first update comes in the step after its timer reached the
// delay; the delay does not eat into the animation itself.
TEST(TransformerDelay, FirstUpdateComesInTheStepAfterTheTimerReachedTheDelay) {
    struct Channel {
        const char* name;
        std::function<void(Transformer&, float delay)> start;
        // How far along the animation is, as a fraction of the way.
        std::function<float(const pw::Transform&)> progress;
    };
    const Channel channels[] = {
        {"move",
         [](Transformer& t, float d) {
             t.MoveTo({10, 0, 0}, 1.0f, d);
         },
         [](const pw::Transform& t) { return t.position().x / 10.0f; }},
        {"rotation",
         [](Transformer& t, float d) {
             t.RotateAdd({0, 90, 0}, 1.0f, d);
         },
         [](const pw::Transform& t) {
             return Quaternion::Angle(Quaternion::identity(), t.rotation()) / 90.0f;
         }},
        {"scale",
         [](Transformer& t, float d) {
             t.ScaleTo({2, 2, 2}, 1.0f, false, d);
         },
         [](const pw::Transform& t) { return t.localScale().x - 1.0f; }},
    };
    const struct {
        float delay;
        int firstUpdate;  // 1-based step
    } cases[] = {
        {0.0f, 1},                // no delay: the very first step
        {0.03f, 3},               // two steps to reach it
        {0.1f, 7},                // five steps sum to 0.099999994, so it takes six
        {0.25f, 14}, {0.5f, 26},  // twenty-five steps sum to 0.50000006
    };
    for (const Channel& channel : channels) {
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << channel.name << " delay " << c.delay);
            Rig rig;
            channel.start(*rig.tween, c.delay);
            rig.Step(c.firstUpdate - 1);
            EXPECT_EQ(channel.progress(rig.transform()), 0.0f);
            rig.Step();
            EXPECT_NEAR(channel.progress(rig.transform()), Ease(kStep, 1.0f), 1e-4f);
        }
    }
}

// ---- Rotation ----------------------------------------------------------------------

TEST_F(TransformerTest, RotationSpinsAPopUpUprightAndEndsInTheStepItsTimeRunsOut) {
    // As the hit-score pop-up does: turned −180° about z, then spun back.
    transform().SetLocalEulerAngles({0, 0, -180});
    const Quaternion start = transform().rotation();
    tween->RotateAdd({0, 0, 180}, 0.55f, 0.0f);

    for (int steps = 1; steps <= 27; ++steps) {
        Step();
        SCOPED_TRACE(steps);
        EXPECT_NEAR(Quaternion::Angle(start, transform().rotation()),
                    180.0f * Ease(Elapsed(steps), 0.55f), 2e-2f);
        EXPECT_TRUE(tween->rotating());
    }
    Step();  // 28 steps pass 0.55 s: clamped, the sine is exactly 1
    EXPECT_FALSE(tween->rotating());
    ExpectSameRotation(transform().rotation(), Quaternion::identity());
    ExpectNear(transform().up(), {0, 1, 0});
}

TEST_F(TransformerTest, RotationIsRefusedWhileOneRunsAndAddsToThePresentAnglesAfterwards) {
    transform().SetLocalEulerAngles({0, 30, 0});
    tween->RotateAdd({0, 90, 0}, 0.25f, 0.03f);
    Step(3);
    tween->RotateAdd({90, 0, 0}, 0.25f, 0.0f);  // ignored: the first one runs on
    Step(11);
    EXPECT_TRUE(tween->rotating());
    Step();  // two delay steps and thirteen turning ones
    EXPECT_FALSE(tween->rotating());
    ExpectSameRotation(transform().rotation(), Quaternion::Euler(0, 120, 0));

    // Now idle, a new call is taken, waits out its own delay and starts from
    // the angles reached.
    const Quaternion reached = transform().rotation();
    tween->RotateAdd({0, 0, 45}, 0.1f, 0.03f);
    Step(2);
    EXPECT_EQ(transform().rotation(), reached);
    Step(5);
    EXPECT_FALSE(tween->rotating());
    ExpectSameRotation(transform().rotation(), Quaternion::Euler(0, 120, 45));
}

TEST_F(TransformerTest, RotationWorksOnTheWorldRotationUnderAParent) {
    auto parent = world.CreateObject("parent");
    parent->transform().SetLocalEulerAngles({0, 0, 90});
    object->SetParent(parent, false);
    const Quaternion start = transform().rotation();
    tween->RotateAdd({0, 90, 0}, 0.1f, 0.0f);
    Step();
    EXPECT_NEAR(Quaternion::Angle(start, transform().rotation()), 90.0f * Ease(kStep, 0.1f), 2e-2f);
    Step(4);
    EXPECT_FALSE(tween->rotating());
    ExpectSameRotation(transform().rotation(), Quaternion::Euler(0, 90, 90));
}

// ---- Scale pulses --------------------------------------------------------------------

// A punch of count 1 from zero scale: up for time/2, held for the freeze
// time (counted in steps), down to exactly zero, then the channel ends.
TEST(TransformerPunch, OnePulseFromZeroRunsUpHoldDownAndEndsAtZero) {
    const struct {
        float time, freeze;
        int atTarget;  // first step at the target
        int leaves;    // first step below it again
        int atZero;    // the step it is back at zero and ends
    } cases[] = {
        {0.5f, 0.25f, 13, 27, 39},   // hit-score pop-up: 13 hold steps reach 0.26 s
        {0.5f, 0.0f, 13, 14, 26},    // lamp: turns straight back
        {0.3f, 0.0f, 8, 9, 16},      // sector sprite
        {0.75f, 1.5f, 19, 96, 114},  // lives pop-up: 75 steps sum to just under 1.5 s
        // A hold that ten steps sum to exactly: ten hold steps, not eleven.
        {0.5f, Elapsed(10), 13, 24, 36},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "time " << c.time << " freeze " << c.freeze);
        Rig rig;
        rig.transform().SetLocalScale({0, 0, 0});
        rig.tween->ScalePunch({1, 1, 1}, c.time, 1, c.freeze, 0.0f);
        const auto trace = rig.TraceScale(c.atZero + 10);
        for (int step = 1; step <= static_cast<int>(trace.size()); ++step) {
            const auto& s = trace[step - 1];
            SCOPED_TRACE(step);
            if (step < c.atTarget || (step >= c.leaves && step < c.atZero)) {
                EXPECT_GT(s.scale.x, 0.0f);
                EXPECT_LT(s.scale.x, 1.0f);
            } else if (step < c.leaves) {
                ExpectExactly(s.scale, {1, 1, 1});
            } else {
                ExpectExactly(s.scale, {0, 0, 0});
            }
            EXPECT_EQ(s.scaling, step < c.atZero);
        }
    }
}

TEST_F(TransformerTest, EveryPulseOfAPunchHoldsAgainAndTheCountSetsHowManyRun) {
    transform().SetLocalScale({0, 0, 0});
    tween->ScalePunch({1, 1, 1}, 0.5f, 2, 0.25f, 0.0f);
    const auto trace = TraceScale(90);
    // Pulses of 39 steps: 13 up, held through the 26th, back at zero in the 39th.
    for (int step = 1; step <= 90; ++step) {
        const auto& s = trace[step - 1];
        SCOPED_TRACE(step);
        const bool atTarget = (step >= 13 && step <= 26) || (step >= 52 && step <= 65);
        const bool atZero = step == 39 || step >= 78;
        if (atTarget) {
            ExpectExactly(s.scale, {1, 1, 1});
        } else if (atZero) {
            ExpectExactly(s.scale, {0, 0, 0});
        } else {
            EXPECT_GT(s.scale.x, 0.0f);
            EXPECT_LT(s.scale.x, 1.0f);
        }
        EXPECT_EQ(s.scaling, step < 78);
    }
}

TEST_F(TransformerTest, EndlessPunchNeverStopsAndAFollowingScaleToStartsFromTheEnlargedScale) {
    // The bonus icon: pulses while the bonus lasts, then returns.
    tween->ScalePunch({1.5f, 1.5f, 0}, 0.6f, -1, 0.0f, 0.0f);
    int atTop = 0, atBase = 0;
    for (const auto& s : TraceScale(600)) {
        EXPECT_TRUE(s.scaling);
        if (s.scale.x == 1.5f) ++atTop;
        if (s.scale.x == 1.0f) ++atBase;
    }
    EXPECT_GE(atTop, 15);
    EXPECT_GE(atBase, 15);

    Step(7);  // part way up a leg
    const Vector3 enlarged = transform().localScale();
    ASSERT_GT(enlarged.x, 1.0f);
    ASSERT_LT(enlarged.x, 1.5f);
    tween->ScaleTo({1, 1, 1}, 0.3f, false, 0.0f);
    Step();
    ExpectNear(transform().localScale(), Vector3::Lerp(enlarged, {1, 1, 1}, Ease(kStep, 0.3f)));
    Step(13);
    EXPECT_TRUE(tween->scaling());
    Step();
    ExpectNear(transform().localScale(), {1, 1, 1}, 1e-6f);
    EXPECT_FALSE(tween->scaling());
}

// Operations that end at the target scale, and the step they end in.
TEST(TransformerScale, OneWayOperationsEndAtTheTarget) {
    const struct {
        const char* name;
        std::function<void(Transformer&)> start;
        int endStep;
    } cases[] = {
        {"punch of count 0",
         [](Transformer& t) {
             t.ScalePunch({2, 2, 0}, 0.5f, 0, 0.0f, 0.0f);
         },
         13},
        {"punch of count 0 with a hold",
         [](Transformer& t) {
             t.ScalePunch({2, 2, 0}, 0.5f, 0, 0.25f, 0.0f);
         },
         26},
        {"scale-to",
         [](Transformer& t) {
             t.ScaleTo({2, 2, 0}, 0.5f, false, 0.0f);
         },
         25},
        // A ScaleTo keeps the hold time of the punch before it, and with it
        // stays active at the target for that long.
        {"scale-to after a held punch",
         [](Transformer& t) {
             t.ScalePunch({3, 3, 3}, 0.5f, 1, 0.25f, 0.0f);
             t.ScaleTo({2, 2, 0}, 0.5f, false, 0.0f);
         },
         38},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        c.start(*rig.tween);
        const auto trace = rig.TraceScale(c.endStep + 10);
        for (int step = 1; step <= static_cast<int>(trace.size()); ++step) {
            SCOPED_TRACE(step);
            EXPECT_EQ(trace[step - 1].scaling, step < c.endStep);
        }
        ExpectExactly(rig.transform().localScale(), {2, 2, 0});
    }
}

TEST_F(TransformerTest, BouncingScaleToSwingsBetweenStartAndTargetWithoutEnd) {
    tween->ScaleTo({2, 2, 2}, 0.25f, true, 0.0f);
    const auto trace = TraceScale(400);
    // Legs of 13 steps each way: the return overshoots below zero elapsed
    // time and the next leg carries on from there.
    for (int step = 13; step <= 400; step += 13) {
        SCOPED_TRACE(step);
        const bool top = (step / 13) % 2 == 1;
        ExpectExactly(trace[step - 1].scale, top ? Vector3{2, 2, 2} : Vector3{1, 1, 1});
    }
    // One step into the second rise the elapsed time reads only half a step.
    ExpectNear(trace[26].scale, Vector3::one() * (1.0f + Ease(0.5f * kStep, 0.25f)));
    EXPECT_TRUE(trace.back().scaling);
}

TEST_F(TransformerTest, PunchKeepsBouncingWhenTheLastScaleToAskedForIt) {
    tween->ScaleTo({2, 2, 2}, 0.25f, true, 0.0f);
    Step(5);
    tween->ScalePunch({2, 2, 2}, 0.5f, 1, 0.0f, 0.0f);
    Step(200);
    EXPECT_TRUE(tween->scaling());

    tween->ScaleTo({1, 1, 1}, 0.25f, false, 0.0f);
    Step(13);
    EXPECT_FALSE(tween->scaling());
    tween->ScalePunch({2, 2, 2}, 0.5f, 1, 0.0f, 0.0f);
    Step(26);
    EXPECT_FALSE(tween->scaling());
    ExpectExactly(transform().localScale(), {1, 1, 1});
}

TEST_F(TransformerTest, PunchStartedNearAPeakEndsAtThatEnlargedScale) {
    tween->ScalePunch({2, 2, 2}, 0.5f, 1, 0.0f, 0.0f);
    Step(12);  // one step short of the peak
    const Vector3 enlarged = transform().localScale();
    ASSERT_GT(enlarged.x, 1.9f);
    ASSERT_LT(enlarged.x, 2.0f);

    tween->ScalePunch({2, 2, 2}, 0.5f, 1, 0.0f, 0.0f);
    Step(30);
    EXPECT_FALSE(tween->scaling());
    ExpectExactly(transform().localScale(), enlarged);
}

// ---- Time --------------------------------------------------------------------------

TEST_F(TransformerTest, NothingAdvancesAtTimeScaleZeroAndEveryChannelResumesWhereItWas) {
    transform().SetPosition({1, 2, 3});
    tween->MoveTo({11, 2, 3}, 1.0f, 0.1f);
    tween->RotateAdd({0, 90, 0}, 0.3f, 0.0f);
    tween->ScaleTo({3, 3, 3}, 0.5f, false, 0.0f);
    Step(3);
    const Vector3 position = transform().position();
    const Quaternion rotation = transform().rotation();
    const Vector3 scale = transform().localScale();

    world.SetTimeScale(0.0f);
    Step(100);
    ExpectExactly(transform().position(), position);
    EXPECT_EQ(transform().rotation(), rotation);
    ExpectExactly(transform().localScale(), scale);

    // Back at full speed each channel goes on from its own clock: the move
    // still has three of its six delay steps to go.
    world.SetTimeScale(1.0f);
    Step(3);
    ExpectExactly(transform().position(), position);
    Step();
    EXPECT_FLOAT_EQ(transform().position().x, 1.0f + 10.0f * Ease(kStep, 1.0f));
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), transform().rotation()),
                90.0f * Ease(Elapsed(7), 0.3f), 2e-2f);
    EXPECT_FLOAT_EQ(transform().localScale().x, 1.0f + 2.0f * Ease(Elapsed(7), 0.5f));

    Step(50);
    ExpectExactly(transform().position(), {11, 2, 3});
    ExpectSameRotation(transform().rotation(), Quaternion::Euler(0, 90, 0));
    ExpectExactly(transform().localScale(), {3, 3, 3});
    EXPECT_FALSE(tween->moving() || tween->rotating() || tween->scaling());
}

}  // namespace
