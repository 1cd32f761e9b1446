// Clips made on demand: the length is known at once, the samples are made
// the first time they are asked for (once), a generator that makes the wrong
// number of samples is held to the stated length, the silent device plays
// such a clip to its end without ever making it, and a worker can make them
// ahead while the game plays some.

#include "platform/audio/audio_clip.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/audio/audio_source.hpp"
#include "platform/audio/clip_preparer.hpp"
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

// Clips made ahead on a worker while the main thread plays some of them:
// each is made exactly once and every one is there at the end.
TEST(ClipPreparer, MakesEveryClipOnceWhileTheGameAsksForSome) {
    constexpr int kClips = 40;
    std::atomic<int> calls[kClips] = {};
    std::vector<pw::ClipRef> clips;
    for (int i = 0; i < kClips; ++i) {
        clips.push_back(pw::AudioClip::MakeOnDemand("clip", kRate, 2000, [&calls, i] {
            calls[i].fetch_add(1);
            return std::vector<float>(2000, 0.25f);
        }));
    }
    pw::ClipPreparer preparer(clips);
    // The game plays clips from the far end meanwhile.
    for (int i = kClips - 1; i >= 0; i -= 3)
        EXPECT_EQ(clips[i]->samples().size(), 2000u);
    preparer.Wait();
    for (int i = 0; i < kClips; ++i) {
        EXPECT_TRUE(clips[i]->made()) << i;
        EXPECT_EQ(calls[i].load(), 1) << i;
    }
}

TEST(ClipPreparer, DroppedEarlyItStopsAndLeavesTheRestToBeMadeOnDemand) {
    std::vector<pw::ClipRef> clips;
    for (int i = 0; i < 200; ++i) {
        clips.push_back(pw::AudioClip::MakeOnDemand(
            "clip", kRate, 20000, [] { return std::vector<float>(20000, 0.1f); }));
    }
    { pw::ClipPreparer preparer(clips); }  // stops after the clip it is making
    for (const pw::ClipRef& clip : clips)
        EXPECT_EQ(clip->samples().size(), 20000u);
}

}  // namespace
