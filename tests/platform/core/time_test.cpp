// Scaled time: physics steps, scheduled calls and routines, and what the
// time scale does to each.

#include <gtest/gtest.h>

#include "platform/core/world.hpp"
#include "support/log_capture.hpp"

namespace {

// Records what the world does to it: counts of physics steps and frames, and events stamped with
// the frame they ran in, such as "Hide@105". Comparing that list checks both the order and the
// exact frame.
class Clocked : public pw::Component {
  public:
    int physicsSteps = 0;
    int frames = 0;
    std::vector<std::string> events;

    Clocked() {
        Expose("Hide", [this] { events.push_back("Hide@" + Stamp()); });
        Expose("Again", [this] {
            events.push_back("Again@" + Stamp());
            Invoke("Again", 0.0f);  // a zero-delay reschedule must wait a frame
        });
    }

    // Suspends once for each kind of wait and notes the frame after each. The last two notes may
    // bear the same number, as the end of a frame comes after its next-frame resumptions.
    pw::Routine WaitThenNote(float seconds) {
        co_await pw::WaitSeconds(seconds);
        events.push_back("waited@" + Stamp());
        co_await pw::WaitNextFrame();
        events.push_back("next@" + Stamp());
        co_await pw::WaitEndOfFrame();
        events.push_back("end@" + Stamp());
    }

    std::string Stamp() const { return std::to_string(world().time().frameCount); }

  protected:
    // During a physics step the world's delta time reads as the fixed step, whatever the frame
    // length or time scale; the scale changes how many steps run, not their size.
    void OnPhysicsStep() override {
        ++physicsSteps;
        EXPECT_FLOAT_EQ(world().time().deltaTime, pw::Time::kFixedDeltaTime);
    }
    void OnFrame() override { ++frames; }
};

struct TimeTest : ::testing::Test {
    pw::World world;
    pw::Ref<Clocked> clock = world.CreateObject("clock")->AddComponent<Clocked>();

    void Run(int frames, double dt = 0.02) {
        for (int i = 0; i < frames; ++i)
            world.Frame(dt);
    }
};

TEST_F(TimeTest, PhysicsStepsFollowScaledTime) {
    struct Case {
        float scale;
        double dt;
        int frames, steps;
    } cases[] = {
        {1.0f, 0.02, 50, 50},  // one step a frame
        {1.0f, 0.01, 50, 25},  // every other frame
        {1.5f, 0.02, 40, 60},  // third-person speed
        {0.0f, 0.02, 50, 0},   // paused: none at all
        {1.0f, 1.0, 3, 50},    // a long frame is cut to a third of a second
    };
    // Steps are scaled time over the fixed step of 0.02 s: 40 frames * 0.02 * 1.5 = 1.2 s gives
    // 60, and three frames of 1 s, each cut to 1/3 s, make 1 s and give 50.
    for (const Case& c : cases) {
        pw::World w;
        auto counter = w.CreateObject("c")->AddComponent<Clocked>();
        w.SetTimeScale(c.scale);
        for (int i = 0; i < c.frames; ++i)
            w.Frame(c.dt);
        EXPECT_EQ(counter->physicsSteps, c.steps) << "scale " << c.scale << " dt " << c.dt;
        EXPECT_EQ(counter->frames, c.frames);
    }
}

TEST_F(TimeTest, ScheduledCallFreezesAtTimeScaleZeroAndResumes) {
    Run(1);
    clock->Invoke("Hide", 0.1f);
    Run(2);  // 0.04 s of the 0.1 pass
    // Frames 3 to 102 leave scaled time at 0.04 s, so the call stays pending with 0.06 s to go.
    world.SetTimeScale(0.0f);
    Run(100);
    EXPECT_TRUE(clock->events.empty());
    EXPECT_TRUE(clock->IsInvoking("Hide"));
    world.SetTimeScale(1.0f);
    Run(3);  // 0.06 s more: due in the third of these frames (frame 105)
    EXPECT_EQ(clock->events, (std::vector<std::string>{"Hide@105"}));
    EXPECT_FALSE(clock->IsInvoking("Hide"));
}

TEST_F(TimeTest, EachSchedulingIsIndependentAndCancelable) {
    Run(1);
    // Two pending calls of one name do not replace each other: due at 0.02 s and 0.04 s, they run
    // in frames 1 and 2.
    clock->Invoke("Hide", 0.02f);
    clock->Invoke("Hide", 0.04f);
    Run(2);
    EXPECT_EQ(clock->events, (std::vector<std::string>{"Hide@1", "Hide@2"}));
    clock->events.clear();
    clock->Invoke("Hide", 0.02f);
    clock->CancelInvoke("Hide");
    Run(3);
    EXPECT_TRUE(clock->events.empty());
}

TEST_F(TimeTest, ZeroDelayRescheduleRunsOncePerFrame) {
    Run(1);
    clock->Invoke("Again", 0.0f);
    Run(3);
    EXPECT_EQ(clock->events, (std::vector<std::string>{"Again@1", "Again@2", "Again@3"}));
}

TEST_F(TimeTest, UnknownOperationIsRefusedWithALogLine) {
    pwtest::LogCapture log;
    clock->Invoke("NoSuchThing", 1.0f);
    // The name is looked up when the call is scheduled, not when it falls due: the error comes at
    // once and nothing is left pending.
    EXPECT_EQ(log.errors(), 1);
    EXPECT_FALSE(clock->IsInvoking("NoSuchThing"));
}

TEST_F(TimeTest, RoutineWaitsScaledSecondsNextFrameAndEndOfFrame) {
    Run(1);  // frame 0
    clock->StartRoutine(clock->WaitThenNote(0.1f));
    Run(4);  // frames 1-4: 0.08 s
    EXPECT_TRUE(clock->events.empty());
    Run(1);  // frame 5: 0.1 s have passed
    Run(1);  // frame 6: the next frame, and its end
    EXPECT_EQ(clock->events, (std::vector<std::string>{"waited@5", "next@6", "end@6"}));
}

// Routines started from inside a frame (a start hook, a frame hook, an
// after-frame hook) wait for the next frame like those started between
// frames: a resumption in the same frame would run the rest of a routine
// one frame early.
TEST(RoutinesStartedInHooks, AWaitForTheNextFrameEndsInTheNextFrame) {
    enum class Hook { Start, Frame, AfterFrame };
    class Starter : public pw::Component {
      public:
        Hook hook = Hook::Start;
        long startedAt = -1, resumedAt = -1;

      protected:
        void OnStart() override { Begin(Hook::Start); }
        void OnFrame() override { Begin(Hook::Frame); }
        void OnAfterFrame() override { Begin(Hook::AfterFrame); }

      private:
        void Begin(Hook in) {
            // Frame numbers start at 0, so -1 means not started yet. The check keeps hooks that
            // run every frame from starting a second routine and moving startedAt.
            if (in != hook || startedAt >= 0) return;
            startedAt = world().time().frameCount;
            StartRoutine(Wait());
        }
        pw::Routine Wait() {
            co_await pw::WaitNextFrame();
            resumedAt = world().time().frameCount;
        }
    };
    for (const Hook hook : {Hook::Start, Hook::Frame, Hook::AfterFrame}) {
        pw::World world;
        auto starter = world.CreateObject("starter")->AddComponent<Starter>();
        // The hook is chosen after AddComponent, so OnStart has to run later, in a Frame call. Run
        // inside AddComponent, it would see the default Hook::Start and set startedAt in every
        // case.
        starter->hook = hook;
        for (int i = 0; i < 4; ++i)
            world.Frame(0.02);
        ASSERT_GE(starter->startedAt, 0) << static_cast<int>(hook);
        EXPECT_EQ(starter->resumedAt, starter->startedAt + 1) << "hook " << static_cast<int>(hook);
    }
}

TEST_F(TimeTest, RoutineFreezesAtTimeScaleZeroButNextFrameWaitsGoOn) {
    Run(1);
    clock->StartRoutine(clock->WaitThenNote(0.04f));
    world.SetTimeScale(0.0f);
    Run(50);
    EXPECT_TRUE(clock->events.empty());
    world.SetTimeScale(1.0f);
    Run(2);  // frames 51, 52
    // Frames 1 to 50 add no scaled time, so the 0.04 s end in frame 52. A wrong size must stop the
    // test here, as the next line indexes the list.
    ASSERT_EQ(clock->events.size(), 1u);
    EXPECT_EQ(clock->events[0], "waited@52");
    world.SetTimeScale(0.0f);
    Run(1);  // a frame wait needs no scaled time
    EXPECT_EQ(clock->events.size(), 3u);
}

TEST_F(TimeTest, DisablingTheComponentStopsItsRoutinesForGood) {
    Run(1);
    clock->StartRoutine(clock->WaitThenNote(0.02f));
    // Left alone, the wait would end in frame 1; enabling the component again does not bring the
    // routine back.
    clock->SetEnabled(false);
    clock->SetEnabled(true);
    Run(5);
    EXPECT_TRUE(clock->events.empty());
}

TEST_F(TimeTest, DestroyedComponentDropsItsScheduledCallsAndRoutines) {
    Run(1);
    clock->Invoke("Hide", 0.02f);
    clock->StartRoutine(clock->WaitThenNote(0.02f));
    world.Destroy(clock->gameObject());
    Run(5);  // nothing runs on freed memory (the sanitizer build checks)
    EXPECT_FALSE(clock);
}

TEST_F(TimeTest, RoutineThatDisablesItselfMidwayNeverResumes) {
    struct SelfStopper : pw::Component {
        int resumes = 0;
        pw::Routine Run() {
            ++resumes;
            // The object goes inactive while its routine is still running, before there is a wait
            // to drop; the wait that follows must not bring the routine back.
            gameObject().SetActive(false);
            co_await pw::WaitNextFrame();
            ++resumes;
        }
    };
    auto s = world.CreateObject("s")->AddComponent<SelfStopper>();
    s->StartRoutine(s->Run());
    Run(3);
    EXPECT_EQ(s->resumes, 1);
}

TEST_F(TimeTest, BadTimeScalesReadAsZero) {
    for (float bad :
         {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        world.SetTimeScale(bad);
        EXPECT_EQ(world.timeScale(), 0.0f);
    }
}

TEST_F(TimeTest, FrameStartTimesAccumulateUnscaled) {
    world.SetTimeScale(0.0f);
    Run(5);
    // Five frames put the start of the last at 4 * 0.02 = 0.08 s, as the first starts at 0.
    EXPECT_NEAR(world.time().unscaledTime, 0.08, 1e-9);
    EXPECT_EQ(world.time().time, 0.0);
    EXPECT_EQ(world.time().frameCount, 4);
}

}  // namespace

namespace {

TEST(ScheduledCalls, ACallCanCancelAnotherDueInTheSameFrame) {
    struct Pair : pw::Component {
        int hidden = 0;
        pw::Ref<Pair> other;
        Pair() {
            Expose("CancelOther", [this] { other->CancelInvoke("Hide"); });
            Expose("Hide", [this] { ++hidden; });
        }
    };
    pw::World world;
    auto a = world.CreateObject("a")->AddComponent<Pair>();
    auto b = world.CreateObject("b")->AddComponent<Pair>();
    a->other = b;
    world.Frame(0.02);
    // Both calls are due in frame 1 and run in the order they were scheduled, so the cancel must
    // reach a call already due. The second frame shows that Hide was dropped, not put off.
    a->Invoke("CancelOther", 0.02f);
    b->Invoke("Hide", 0.02f);  // due in the same frame, after the cancel
    world.Frame(0.02);
    world.Frame(0.02);
    EXPECT_EQ(b->hidden, 0);
}

}  // namespace
