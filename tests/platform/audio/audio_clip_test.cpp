// Clips made on demand: the length is known at once, the samples are made
// the first time they are asked for (once), a generator that makes the wrong
// number of samples is held to the stated length, and the silent device
// plays such a clip to its end without ever making it.

#include "platform/audio/audio_clip.hpp"

#include <gtest/gtest.h>

#include "platform/audio/audio_source.hpp"
#include "platform/core/world.hpp"
#include "support/log_capture.hpp"

namespace {

constexpr int kRate = 1000;

struct Counted {
    int calls = 0;
    pw::ClipRef Clip(std::size_t stated, std::size_t made, float value = 0.5f) {
        return pw::AudioClip::MakeOnDemand("beep", kRate, stated, [this, made, value] {
            ++calls;
            return std::vector<float>(made, value);
        });
    }
};

TEST(OnDemandClip, IsMadeOnceWhenItsSamplesAreFirstAskedFor) {
    Counted counter;
    const pw::ClipRef clip = counter.Clip(500, 500);
    EXPECT_DOUBLE_EQ(clip->length(), 0.5);
    EXPECT_FALSE(clip->made());
    EXPECT_EQ(counter.calls, 0);
    ASSERT_EQ(clip->samples().size(), 500u);
    EXPECT_TRUE(clip->made());
    clip->samples();
    EXPECT_EQ(counter.calls, 1);
}

TEST(OnDemandClip, IsHeldToItsStatedLengthAndRange) {
    struct Case {
        std::size_t made;
        float value;
        float expectedFirst, expectedLast;
        int errors;
    } cases[] = {
        {500, 0.5f, 0.5f, 0.5f, 0},  // as stated
        {700, 0.5f, 0.5f, 0.5f, 1},  // too long: cut
        {300, 0.5f, 0.5f, 0.0f, 1},  // too short: silence after
        {500, 9.0f, 1.0f, 1.0f, 0},  // out of range: clamped like any clip
        {0, 0.5f, 0.0f, 0.0f, 1},    // nothing made
    };
    for (const Case& c : cases) {
        pwtest::LogCapture log;
        Counted counter;
        const pw::ClipRef clip = counter.Clip(500, c.made, c.value);
        const auto samples = clip->samples();
        ASSERT_EQ(samples.size(), 500u) << "made " << c.made;
        EXPECT_FLOAT_EQ(samples.front(), c.expectedFirst) << "made " << c.made;
        EXPECT_FLOAT_EQ(samples.back(), c.expectedLast) << "made " << c.made;
        EXPECT_EQ(log.errors(), c.errors) << "made " << c.made;
    }
}

TEST(OnDemandClip, TheSilentDevicePlaysItToItsEndWithoutMakingIt) {
    Counted counter;
    const pw::ClipRef clip = counter.Clip(500, 500);
    pw::World world;  // the null audio system
    auto source = world.CreateObject("speaker")->AddComponent<pw::AudioSource>();
    source->SetClip(clip);
    source->Play();
    int frames = 0;
    for (; frames < 100 && source->isPlaying(); ++frames)
        world.Frame(0.1);
    EXPECT_EQ(frames, 5);  // five tenths of a second
    EXPECT_EQ(counter.calls, 0);
}

}  // namespace
