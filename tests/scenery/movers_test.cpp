// The target's motion states, the per-frame wheel spin and the turntable's
// curve-driven yaw.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/world.hpp"
#include "platform/render/animator.hpp"
#include "scenery/rotate.hpp"
#include "scenery/rotator.hpp"
#include "scenery/target.hpp"

namespace {

using pw::Vector3;

// A target carrier with an animator holding the four motion states and an
// idle default state.
struct TargetRig {
    pw::World world;
    pw::Ref<pw::SceneObject> carrier = world.CreateObject("TargetCarrier");
    pw::Ref<pw::Animator> animator;
    pw::Ref<Target> target;

    TargetRig() {
        pw::World::BuildScope build(world);
        animator = carrier->AddComponent<pw::Animator>();
        // All five states share one clip, so only the state's name tells them apart. Its keys span
        // 4 s, so the half second played in the mode test stays well short of the end.
        for (const char* state : {"idle", "target_1", "target_2", "target_3", "target_4"}) {
            pw::AnimationClip clip;
            clip.tracks.push_back(
                {"", pw::AnimationClip::Property::LocalPosition, {{0, {0, 0, 0}}, {4, {0, 4, 0}}}});
            animator->AddState(state, clip);
        }
        // Starting in a state that is no target motion means a "target_" state can only come from
        // a chosen mode.
        animator->defaultState = "idle";
        target = carrier->AddComponent<Target>();
    }
};

TEST(Target, PlaysAtHalfSpeedFromTheStart) {
    TargetRig rig;
    rig.world.Frame(0.1);
    // The 0.5 is in place after the first frame, and a later SetTargetSpeed replaces it at once,
    // with no further frame.
    EXPECT_FLOAT_EQ(rig.animator->speed(), 0.5f);
    rig.target->SetTargetSpeed(0.3f);
    EXPECT_FLOAT_EQ(rig.animator->speed(), 0.3f);
}

// A mode controller may choose the motion before the carrier's own start
// hook has run (its start panel skipped at scene start): the choice stands.
TEST(Target, AMotionChosenBeforeItsStartIsKept) {
    TargetRig rig;
    rig.target->SetTargetMode(2);
    rig.target->SetTargetSpeed(0.3f);
    // The start hook runs in this frame; if it set its default speed regardless, 0.3 would turn
    // back into 0.5.
    rig.world.Frame(0.1);
    EXPECT_EQ(rig.animator->currentState(), "target_2");
    EXPECT_FLOAT_EQ(rig.animator->speed(), 0.3f);
}

struct ModeCase {
    int mode;
    // Modes outside 1 to 4 expect "target_3" here because the earlier choice must stay in force.
    const char* expectedState;  // after a first choice of "target_3"
};

void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << "mode " << c.mode;
}

class TargetModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(TargetModeTest, PlaysTheStateOfModesOneToFourAndIgnoresOthers) {
    TargetRig rig;
    rig.world.Frame(0.1);
    rig.target->SetTargetMode(3);
    rig.world.Frame(0.5);
    const float before = rig.animator->stateTime();
    // Were the time still 0, a restarted state would look the same as one left alone and the check
    // below would prove nothing.
    ASSERT_GT(before, 0.0f);

    rig.target->SetTargetMode(GetParam().mode);
    EXPECT_EQ(rig.animator->currentState(), GetParam().expectedState);
    // Covers modes 0, 5 and -1. Mode 3 is left out, so the test does not settle whether choosing
    // the current motion again restarts it. No frame runs in between, so the time must match.
    if (std::string(GetParam().expectedState) == "target_3" && GetParam().mode != 3) {
        EXPECT_FLOAT_EQ(rig.animator->stateTime(), before) << "an ignored mode restarted the state";
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, TargetModeTest,
                         ::testing::Values(ModeCase{1, "target_1"}, ModeCase{2, "target_2"},
                                           ModeCase{3, "target_3"}, ModeCase{4, "target_4"},
                                           ModeCase{0, "target_3"}, ModeCase{5, "target_3"},
                                           ModeCase{-1, "target_3"}),
                         [](const auto& info) {
                             const int m = info.param.mode;
                             return m < 0 ? "minus" + std::to_string(-m) : std::to_string(m);
                         });

// Passes as long as the frame and both setters get through without an Animator on the object.
TEST(Target, WithoutAnAnimatorItDoesNothing) {
    pw::World world;
    auto target = world.CreateObject("Bare")->AddComponent<Target>();
    world.Frame(0.1);
    target->SetTargetMode(2);
    target->SetTargetSpeed(1.0f);
    SUCCEED();
}

// ---- Rotate ----------------------------------------------------------------------------

struct FrameRateCase {
    int fps;
    float degreesAfterOneSecond;
};

void PrintTo(const FrameRateCase& c, std::ostream* os) {
    *os << c.fps << " fps";
}

class RotateTest : public ::testing::TestWithParam<FrameRateCase> {};

// The rotation is degrees per frame, not per second: 2 degrees over 30 frames gives 60, and over
// 60 frames gives 120, though both runs last one second.
TEST_P(RotateTest, TurnsByItsRotationEveryFrameWhateverTheFrameTime) {
    pw::World world;
    auto wheel = world.CreateObject("Wheel");
    wheel->AddComponent<Rotate>()->rotation = {0, 2, 0};
    for (int i = 0; i < GetParam().fps; ++i)
        world.Frame(1.0 / GetParam().fps);
    EXPECT_NEAR(wheel->transform().localEulerAngles().y, GetParam().degreesAfterOneSecond, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, RotateTest,
                         ::testing::Values(FrameRateCase{30, 60.0f}, FrameRateCase{60, 120.0f}),
                         [](const auto& info) { return std::to_string(info.param.fps) + "fps"; });

TEST(Rotate, TurnsAboutItsOwnAxesAndStopsWhenDisabled) {
    pw::World world;
    auto wheel = world.CreateObject("Wheel");
    // Lying on its side: its own y axis is the world's x axis.
    wheel->transform().SetEulerAngles({0, 0, 90});
    auto spin = wheel->AddComponent<Rotate>();
    spin->rotation = {0, 10, 0};
    world.Frame(0.02);
    // The roll about z leaves this spoke along world z. A turn about the object's own y then
    // swings it in the world's y-z plane by sin 10°, about 0.17, whereas a turn about world y
    // would show up in x.
    const Vector3 spokeWorld = wheel->transform().TransformDirection({0, 0, 1});
    EXPECT_NEAR(spokeWorld.x, 0.0f, 1e-5f);  // turned about the world x axis only
    // The absolute value leaves the direction of the turn open; only its size is checked.
    EXPECT_NEAR(std::abs(spokeWorld.y), std::sin(10.0f * pw::mathf::kDegToRad), 1e-5f);

    spin->SetEnabled(false);
    const pw::Quaternion still = wheel->transform().rotation();
    world.Frame(0.02);
    // Exact equality is wanted, since a disabled component should not write the rotation at all.
    EXPECT_EQ(wheel->transform().rotation(), still);
}

// ---- Rotator ---------------------------------------------------------------------------

struct RotatorCase {
    const char* name;
    pw::AnimationCurve curve;
    float speed;
    Vector3 startEuler;
    double frameSeconds;
    int frames;
    // The curve value is not multiplied by the frame time: the ramp case adds 2 * (1 + 2 + 3 + 4)
    // = 20 to its starting 10 and ends at 30. Scaled by the 0.25 s frames it would reach only 15.
    float expectedYaw;
};

// Without this, the test framework would print the struct as raw bytes when a case fails.
void PrintTo(const RotatorCase& c, std::ostream* os) {
    *os << c.name;
}

class RotatorTest : public ::testing::TestWithParam<RotatorCase> {};

TEST_P(RotatorTest, AddsTheScaledCurveValueToTheYawEachFrameAndLevelsTheObject) {
    const RotatorCase& c = GetParam();
    pw::World world;
    auto table = world.CreateObject("Turntable");
    // The zero curve case starts tilted by 20 about x and 30 about z, so the checks on x and z
    // below show that the component removes tilt even when it adds no yaw.
    table->transform().SetEulerAngles(c.startEuler);
    auto rotator = table->AddComponent<Rotator>();
    rotator->curve = c.curve;
    rotator->speed = c.speed;
    for (int i = 0; i < c.frames; ++i)
        world.Frame(c.frameSeconds);
    const Vector3 e = table->transform().eulerAngles();
    EXPECT_NEAR(e.x, 0.0f, 1e-3f);
    EXPECT_NEAR(e.z, 0.0f, 1e-3f);
    EXPECT_NEAR(e.y, c.expectedYaw, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, RotatorTest,
    ::testing::Values(
        // Keeps the yaw it had but loses its tilt.
        RotatorCase{"zero_curve", pw::AnimationCurve{}, 5.0f, {20, 70, 30}, 0.02, 3, 70.0f},
        // The curve is read at the time after this frame: 1, 2, 3, 4 over
        // four frames of 0.25 s, doubled.
        RotatorCase{"ramp_curve",
                    pw::AnimationCurve({{0, 0}, {1, 4}}),
                    2.0f,
                    {0, 10, 0},
                    0.25,
                    4,
                    10.0f + 2.0f * (1 + 2 + 3 + 4)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
