// What actually comes out of OpenAL: sources played through a loopback
// mixer that renders into memory. Skipped where the loopback extension or
// its mono float format is missing.

#include <gtest/gtest.h>

#include <span>

#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/audio/loopback_backend.hpp"
#include "platform/core/world.hpp"
#include "support/log_capture.hpp"
#include "test_clips.hpp"

namespace {

using audiotest::Rms;
using audiotest::Sine;

constexpr int kRate = 44100;
// OpenAL Soft glides to a new gain over its first mixing period: measure
// after this much.
constexpr int kSettle = 2048;

struct LoopbackMix : ::testing::Test {
    pw::World world;
    pw::LoopbackBackend* mixer = nullptr;
    pw::Ref<pw::AudioSource> source;

    void SetUp() override {
        pwtest::LogCapture quiet;
        auto backend = pw::LoopbackBackend::Create(kRate, pw::AudioSystem::kVoices);
        if (!backend) GTEST_SKIP() << "no OpenAL loopback mixer here";
        mixer = backend.get();
        world.SetService(std::make_shared<pw::AudioSystem>(std::move(backend)));
        source = world.CreateObject("speaker")->AddComponent<pw::AudioSource>();
    }

    // The level of the next `seconds` of the mix, after the gain glide.
    double Level(double seconds) {
        const auto mix = mixer->RenderSeconds(seconds);
        return Rms(std::span(mix).subspan(kSettle));
    }
};

TEST_F(LoopbackMix, LoudnessFollowsVolume) {
    const pw::ClipRef tone = Sine(2.0, 440.0, 0.5f);
    const double full = 0.5 / std::sqrt(2.0);  // a 0.5 sine at gain 1
    double level[3] = {};
    const float volumes[3] = {0.8f, 0.4f, 0.0f};
    for (int i = 0; i < 3; ++i) {
        source->SetClip(tone);
        source->SetVolume(volumes[i]);
        source->Play();
        level[i] = Level(0.5);
        source->Stop();
        mixer->Render(kSettle);  // let the stopped voice fade out
    }
    EXPECT_NEAR(level[0], 0.8 * full, 0.02 * full);
    EXPECT_NEAR(level[1] / level[0], 0.5, 0.02);
    EXPECT_LT(level[2], 1e-4);
}

TEST_F(LoopbackMix, PitchScalesTheHeardFrequency) {
    source->SetClip(Sine(2.0, 440.0));
    double heard[2] = {};
    const float pitches[2] = {1.0f, 1.5f};
    for (int i = 0; i < 2; ++i) {
        source->SetPitch(pitches[i]);
        source->Play();
        const auto mix = mixer->RenderSeconds(0.5);
        heard[i] = audiotest::ZeroCrossingFrequency(std::span(mix).subspan(kSettle), kRate);
    }
    EXPECT_NEAR(heard[0], 440.0, 2.0);
    EXPECT_NEAR(heard[1] / heard[0], 1.5, 0.01);
}

TEST_F(LoopbackMix, OneShotFollowsALaterVolumeChange) {
    source->SetVolume(0.8f);
    source->PlayOneShot(Sine(2.0), 0.5f);
    const double before = Level(0.3);
    EXPECT_NEAR(before, 0.4 * 0.5 / std::sqrt(2.0), 0.01);
    source->SetVolume(0.4f);
    EXPECT_NEAR(Level(0.3) / before, 0.5, 0.02);
    source->SetVolume(0.0f);
    EXPECT_LT(Level(0.3), 1e-4);
    EXPECT_TRUE(source->isPlaying());  // silent, but still under way
}

TEST_F(LoopbackMix, ClipEndsWithTheRenderedSamplesUnlessLooping) {
    source->SetClip(Sine(0.1));
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    const auto mix = mixer->RenderSeconds(0.3);
    EXPECT_GT(Rms(std::span(mix).first(kRate / 20)), 0.1);
    EXPECT_LT(Rms(std::span(mix).last(kRate / 10)), 1e-4);
    EXPECT_FALSE(source->isPlaying());

    source->SetLoop(true);
    source->Play();
    mixer->RenderSeconds(1.0);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GT(Level(0.1), 0.1);
}

TEST_F(LoopbackMix, MasterVolumeScalesTheWholeMix) {
    source->SetClip(Sine(2.0));
    source->Play();
    const double before = Level(0.3);
    world.Service<pw::AudioSystem>().SetMasterVolume(0.25f);
    EXPECT_NEAR(Level(0.3) / before, 0.25, 0.01);
}

}  // namespace
