// The game's generated sounds: every clip is there, sounds, stays in range,
// is as long as the bank says before it is made, is made only when played,
// and comes out the same on every build of the bank.

#include "scenes/generated/sound_bank.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "support/log_capture.hpp"

namespace {

const scenes::SoundBank& Bank() {
    return scenes::SoundBank::Shared();
}

double Rms(const pw::AudioClip& clip) {
    double sum = 0.0;
    for (float s : clip.samples())
        sum += double{s} * s;
    return std::sqrt(sum / static_cast<double>(clip.frameCount()));
}

TEST(SoundBank, EveryClipIsThereAudibleAndInRange) {
    struct Expected {
        const char* name;
        double minSeconds, maxSeconds;
    } expected[] = {
        {"UIButton", 0.02, 0.15},     {"ClockTick", 0.9, 1.1},      {"ArrowShot1", 0.2, 0.8},
        {"ArrowShot2", 0.2, 0.8},     {"ArrowShot3", 0.2, 0.8},     {"BowString", 0.3, 0.5},
        {"ArrowHitTarget", 0.1, 0.6}, {"ArrowHitGround", 0.1, 0.6}, {"ArrowHitPole", 0.5, 2.0},
        {"HitTarget", 0.2, 1.0},      {"HitBullsEye", 0.8, 2.5},    {"BonusOpen", 0.5, 2.0},
        {"NewRecord", 1.0, 3.0},      {"GameOver", 1.5, 3.5},       {"Success", 1.0, 3.0},
        {"Missed", 0.2, 1.0},         {"GlassBreak", 0.4, 1.5},     {"MelonSplat", 0.3, 1.0},
        {"TvCrash", 0.8, 2.5},        {"PlateBreak", 0.4, 1.2},     {"Thunder1", 2.0, 4.0},
        {"Thunder2", 2.0, 4.0},       {"Thunder3", 2.0, 4.0},       {"Track1", 30.0, 60.0},
        {"Track2", 30.0, 60.0},       {"Track3", 30.0, 60.0},
    };
    EXPECT_EQ(Bank().clips().size(), std::size(expected));
    // Every clip makes exactly the length the bank states for it.
    pwtest::LogCapture log;
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        const pw::ClipRef clip = Bank().Get(e.name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), e.name);
        EXPECT_TRUE(clip->sampleRate() == 22050 || clip->sampleRate() == 44100);
        EXPECT_GE(clip->length(), e.minSeconds);
        EXPECT_LE(clip->length(), e.maxSeconds);
        float peak = 0.0f;
        bool finite = true;
        for (float s : clip->samples()) {
            finite &= std::isfinite(s);
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_TRUE(finite);
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.3f);
        EXPECT_GT(Rms(*clip), 0.01);
    }
    EXPECT_EQ(log.errors(), 0) << "a clip's stated length or rate is not what it makes";
}

TEST(SoundBank, MakesNoClipUntilItIsPlayed) {
    const scenes::SoundBank bank;
    for (const pw::ClipRef& clip : bank.clips()) {
        EXPECT_FALSE(clip->made()) << clip->name();
        EXPECT_GT(clip->length(), 0.0) << clip->name();
    }
}

TEST(SoundBank, UnknownNameIsNullWithALogLine) {
    pwtest::LogCapture log;
    EXPECT_FALSE(Bank().Get("Kazoo"));
    EXPECT_FALSE(Bank().Has("Kazoo"));
    EXPECT_EQ(log.errors(), 1);
}

TEST(SoundBank, MusicLoopsWithoutAClick) {
    // The end runs into the start: the jump between the last and the first
    // sample is no bigger than the track's ordinary sample-to-sample steps.
    for (const char* name : {"Track1", "Track2", "Track3"}) {
        const auto samples = Bank().Get(name)->samples();
        float largestStep = 0.0f;
        for (std::size_t i = 1; i < samples.size(); ++i)
            largestStep = std::max(largestStep, std::abs(samples[i] - samples[i - 1]));
        EXPECT_LE(std::abs(samples.front() - samples.back()), largestStep) << name;
    }
}

TEST(SoundBank, BuildsTheSameSamplesEveryTime) {
    const scenes::SoundBank again;
    ASSERT_EQ(again.clips().size(), Bank().clips().size());
    for (std::size_t i = 0; i < again.clips().size(); ++i) {
        const auto a = Bank().clips()[i]->samples();
        const auto b = again.clips()[i]->samples();
        ASSERT_EQ(a.size(), b.size()) << Bank().clips()[i]->name();
        EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size_bytes()), 0) << Bank().clips()[i]->name();
    }
    std::printf("sound bank built in %.3f s\n", again.buildSeconds());
}

}  // namespace
