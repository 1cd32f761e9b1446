// The OpenAL device backend: sound on OpenAL Soft's null driver (a device
// with no output that plays in real time), and the silent fallback when no
// device opens at all.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/world.hpp"
#include "support/log_capture.hpp"
#include "test_clips.hpp"

namespace {

// Before anything touches OpenAL: its null driver, so that no test opens
// the machine's real output (and none fails for lack of one). A driver
// chosen from outside stays.
const bool kNullDriver = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

TEST(OpenAlDevice, PlaysAndEndsInRealTime) {
    ASSERT_TRUE(kNullDriver);
    pwtest::LogCapture log;
    auto system = pw::AudioSystem::CreateForDevice();
    if (system->backend().name() == "null") GTEST_SKIP() << "OpenAL opens no device here";
    EXPECT_TRUE(log.contains("sound on OpenAL"));

    pw::World world;
    world.SetService(system);
    auto source = world.CreateObject("speaker")->AddComponent<pw::AudioSource>();
    source->SetClip(audiotest::Sine(0.05));
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    world.Frame(0.4);
    EXPECT_FALSE(source->isPlaying());
}

TEST(OpenAlDevice, NoDeviceFallsBackToSilenceWithOneLogLine) {
    // A fresh process: OpenAL reads its driver list once per process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            pwtest::LogCapture log(false);
            auto system = pw::AudioSystem::CreateForDevice();
            const bool silent = system->backend().name() == "null";
            const bool oneLine = log.lines().size() == 1 && log.contains("no sound");
            std::exit(silent && oneLine ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "no sound");
}

}  // namespace
