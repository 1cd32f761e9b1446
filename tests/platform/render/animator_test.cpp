// Animation states sampled over scaled time: known poses at known times,
// speed, looping and holding, unknown states and missing parts.

#include "platform/render/animator.hpp"

#include <gtest/gtest.h>

#include "platform/core/world.hpp"
#include "support/log_capture.hpp"

namespace {

using Clip = pw::Animator::Clip;
using pw::Vector3;

// The arm slides 2 units along x over a second while the hand turns 90
// degrees about z.
Clip Wave(bool loop) {
    Clip clip;
    clip.loop = loop;
    clip.tracks.push_back({"arm", Clip::Property::LocalPosition, {{0, {0, 0, 0}}, {1, {2, 0, 0}}}});
    // The keys are listed last first on purpose, so playing this track also tests that they are
    // put in time order.
    clip.tracks.push_back(
        {"arm/hand", Clip::Property::LocalEulerAngles, {{1, {0, 0, 90}}, {0, {0, 0, 0}}}});
    return clip;
}

// The members are initialised in the order declared: the world has to come first and each parent
// before its child. Track paths such as "arm/hand" are resolved from the rig, which holds the
// animator.
struct AnimatorTest : ::testing::Test {
    pw::World world;
    pw::Ref<pw::SceneObject> rig = world.CreateObject("rig");
    pw::Ref<pw::SceneObject> arm = world.CreateObject("arm", rig);
    pw::Ref<pw::SceneObject> hand = world.CreateObject("hand", arm);
    pw::Ref<pw::Animator> animator = rig->AddComponent<pw::Animator>();

    void SetUp() override {
        animator->AddState("Wave", Wave(true));
        animator->AddState("WaveOnce", Wave(false));
    }
    // Four frames of the default length play the one-second clip once at speed 1.
    void Frames(int n, double dt = 0.25) {
        for (int i = 0; i < n; ++i)
            world.Frame(dt);
    }
    float armX() const { return arm->transform().localPosition().x; }
};

TEST_F(AnimatorTest, PosesFollowTheClipAtKnownTimes) {
    struct Case {
        const char* state;
        float speed;
        int frames;  // of a quarter second
        float x;
    } cases[] = {
        {"Wave", 1, 0, 0.0f},      // Play poses at once
        {"Wave", 1, 2, 1.0f},      // half way
        {"Wave", 2, 1, 1.0f},      // twice as fast: half way in half the time
        {"Wave", 0.5f, 2, 0.5f},   // half as fast
        {"Wave", 1, 5, 0.5f},      // looped round to a quarter
        {"WaveOnce", 1, 5, 2.0f},  // holds its last pose
        {"Wave", 0, 4, 0.0f},      // speed 0 holds
    };
    for (const Case& c : cases) {
        // A pose no key contains, so each expected x must come from the clip, even in the case
        // that runs no frame.
        arm->transform().SetLocalPosition({9, 9, 9});
        animator->SetSpeed(c.speed);
        // The same state is played several times in a row with no reset between, so Play has to
        // start again from time 0.
        animator->Play(c.state);
        Frames(c.frames);
        EXPECT_NEAR(armX(), c.x, 1e-5f)
            << c.state << " speed " << c.speed << " frames " << c.frames;
        EXPECT_EQ(animator->currentState(), c.state);
    }
}

TEST_F(AnimatorTest, TracksReachNestedPartsAndKeysNeedNotComeInOrder) {
    animator->Play("Wave");
    Frames(2);
    // Half way between 0 and 90 degrees.
    EXPECT_NEAR(hand->transform().localEulerAngles().z, 45.0f, 1e-3f);
}

TEST_F(AnimatorTest, OneShotStateEndsAndScaledTimeDrivesIt) {
    animator->Play("WaveOnce");
    world.SetTimeScale(0);
    // Two seconds of real frames, twice the clip's length, which would end the state if it ran on
    // unscaled time.
    Frames(8);
    EXPECT_TRUE(animator->isPlaying());
    EXPECT_FLOAT_EQ(animator->stateTime(), 0.0f) << "paused time does not advance it";
    world.SetTimeScale(2);
    // Two frames of 0.25 s at scale 2 make exactly one second, so the state ends on reaching its
    // length and keeps its last pose.
    Frames(2);
    EXPECT_FALSE(animator->isPlaying());
    EXPECT_NEAR(armX(), 2.0f, 1e-5f);
}

TEST_F(AnimatorTest, UnknownStateLogsAndPlaysNothing) {
    pwtest::LogCapture log;
    animator->Play("Dance");
    EXPECT_TRUE(log.contains("no state 'Dance'"));
    EXPECT_EQ(animator->currentState(), "");
    Frames(2);
    // The arm keeps the pose it was created with.
    EXPECT_EQ(arm->transform().localPosition(), Vector3{});
    EXPECT_FALSE(animator->isPlaying());
}

TEST_F(AnimatorTest, MissingPartIsReportedAndTheOtherTracksStillPlay) {
    pwtest::LogCapture log;
    Clip clip = Wave(true);
    // The rig has no such part; the bad track is skipped by itself and must not stop the arm's.
    clip.tracks.push_back({"leg", Clip::Property::LocalScale, {{0, {1, 1, 1}}, {1, {2, 2, 2}}}});
    animator->AddState("Wave", clip);  // replaces the first one
    animator->Play("Wave");
    EXPECT_TRUE(log.contains("no child 'leg'"));
    Frames(2);
    EXPECT_NEAR(armX(), 1.0f, 1e-5f);
}

TEST_F(AnimatorTest, DefaultStatePlaysWhenTheAnimatorStarts) {
    auto other = world.CreateObject("rig2");
    // The parts the tracks name exist before the animator is added.
    world.CreateObject("hand", world.CreateObject("arm", other));
    pw::Ref<pw::Animator> a;
    {
        // The state and defaultState are set inside the scope, so they are in place before the
        // animator starts in the first frame.
        pw::World::BuildScope build(world);
        a = other->AddComponent<pw::Animator>();
        a->AddState("Idle", Wave(true));
        a->defaultState = "Idle";
    }
    Frames(1);
    EXPECT_EQ(a->currentState(), "Idle");
    // The frame that starts the state also advances it: 0.25 s at 2 units per second.
    EXPECT_NEAR(other->FindChild("arm")->transform().localPosition().x, 0.5f, 1e-5f);
}

}  // namespace
