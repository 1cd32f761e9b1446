// The synthesiser's building blocks: oscillators sound at their pitch with
// no DC offset, envelopes and filters shape as they say, effects keep time,
// and the same seed gives the same noise.

#include "scenes/generated/synth.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace {

// Divides evenly by 4, 10, 20 and 100, so the sample offsets below (11025, 4410, 2205, 441) are
// exact.
constexpr int kRate = 44100;

// The 0.0 start value makes accumulate sum in double; an int 0 would truncate every partial sum to
// zero.
double Mean(std::span<const float> s) {
    return std::accumulate(s.begin(), s.end(), 0.0) / static_cast<double>(s.size());
}

double Rms(std::span<const float> s) {
    double sum = 0.0;
    for (float x : s)
        sum += double{x} * x;
    return std::sqrt(sum / static_cast<double>(s.size()));
}

// Measures pitch from upward zero crossings: n crossings enclose n - 1 whole periods, so the part
// cycles at either end don't count. Three crossings 200 samples apart at 44100 give 2 * 44100 /
// 200 = 441 Hz. With fewer than two there is no period to measure; returning 0 also avoids
// dividing by zero.
double Frequency(std::span<const float> s, int rate) {
    int crossings = 0;
    std::size_t first = 0, last = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) {
            if (crossings++ == 0) first = i;
            last = i;
        }
    }
    return crossings < 2
               ? 0.0
               : (crossings - 1) * static_cast<double>(rate) / static_cast<double>(last - first);
}

// A steady one-second tone, no envelope shaping.
scenes::Synth Steady(scenes::Wave wave, float frequency, float pulseWidth = 0.5f) {
    // With no attack, decay or release and a sustain of 1, the level is flat from first sample to
    // last, so peak and mean depend on the waveform alone.
    scenes::Synth s(kRate, 1.0, 1);
    s.Add(
        scenes::Tone{.wave = wave,
                     .length = 1.0,
                     .frequency = frequency,
                     .gain = 0.5f,
                     .envelope = {.attack = 0.0f, .decay = 0.0f, .sustain = 1.0f, .release = 0.0f},
                     .pulseWidth = pulseWidth});
    return s;
}

TEST(Synth, OscillatorsSoundAtTheirPitchWithNoOffset) {
    struct Case {
        scenes::Wave wave;
        // A quarter-width pulse at gain 0.5 averages 0.25 * 0.5 - 0.75 * 0.5 = -0.25. Removing
        // that offset moves its levels from 0.5 and -0.5 to 0.75 and -0.25, hence the 0.75 peak.
        float pulseWidth, peak;  // a narrow pulse, centred, swings further one way
        const char* name;
    } cases[] = {
        {scenes::Wave::Sine, 0.5f, 0.5f, "sine"},
        {scenes::Wave::Triangle, 0.5f, 0.5f, "triangle"},
        {scenes::Wave::Saw, 0.5f, 0.5f, "saw"},
        {scenes::Wave::Square, 0.5f, 0.5f, "square"},
        {scenes::Wave::Square, 0.25f, 0.75f, "pulse 25%"},
    };
    for (const Case& c : cases) {
        const scenes::Synth s = Steady(c.wave, 440.0f, c.pulseWidth);
        EXPECT_NEAR(Frequency(s.samples(), kRate), 440.0, 1.0) << c.name;
        // One second holds 440 whole cycles, so no part cycle biases the mean.
        EXPECT_NEAR(Mean(s.samples()), 0.0, 0.005) << c.name;
        // Edge smoothing may overshoot a little, no more.
        EXPECT_NEAR(s.Peak(), c.peak, 0.05f) << c.name;
    }
}

TEST(Synth, GlideMovesThePitchExponentially) {
    scenes::Synth s(kRate, 1.0, 1);
    s.Add(scenes::Tone{.length = 1.0,
                       .frequency = 400.0f,
                       .endFrequency = 800.0f,
                       .envelope = {.attack = 0.0f, .sustain = 1.0f, .release = 0.0f}});
    // Each reading averages over a 0.1 s window, so it is compared with the pitch at the window's
    // middle: 0.05, 0.5 and 0.95 s.
    const auto at = [&](double from, double to) {
        return Frequency(s.samples().subspan(static_cast<std::size_t>(from * kRate),
                                             static_cast<std::size_t>((to - from) * kRate)),
                         kRate);
    };
    EXPECT_NEAR(at(0.0, 0.1), 400.0 * std::pow(2.0, 0.05), 6.0);
    // This is the check that tells the curves apart: an exponential glide is at about 566 Hz here,
    // a linear one would be at 600.
    EXPECT_NEAR(at(0.45, 0.55), 400.0 * std::sqrt(2.0), 6.0);  // halfway in time: √2 up
    EXPECT_NEAR(at(0.9, 1.0), 400.0 * std::pow(2.0, 0.95), 10.0);
}

TEST(Synth, EnvelopeRisesDecaysToSustainAndReleasesToSilence) {
    // A 100 Hz sine's loudest sample in a 10 ms window reads its level.
    scenes::Synth s(kRate, 1.0, 1);
    s.Add(scenes::Tone{
        .length = 1.0,
        .frequency = 100.0f,
        .gain = 1.0f,
        .envelope = {.attack = 0.1f, .decay = 0.2f, .sustain = 0.5f, .release = 0.2f}});
    const auto level = [&](double at) {
        // 441 samples are one full cycle at 100 Hz, so every window contains a crest wherever it
        // starts.
        const auto window = s.samples().subspan(static_cast<std::size_t>(at * kRate), kRate / 100);
        float peak = 0.0f;
        for (float x : window)
            peak = std::max(peak, std::abs(x));
        return peak;
    };
    // The window runs from 0.045 to 0.055 s, centred on the middle of the 0.1 s attack.
    EXPECT_NEAR(level(0.045), 0.5f, 0.06f);  // halfway up the attack
    EXPECT_NEAR(level(0.1), 1.0f, 0.03f);
    EXPECT_NEAR(level(0.35), 0.5f, 0.02f);  // decayed to the sustain
    EXPECT_NEAR(level(0.7), 0.5f, 0.02f);
    // A straight fall from 0.5 at 0.8 s to zero at 1.0 s would still read about 0.24, so this
    // bound needs a steeper early drop.
    EXPECT_LT(level(0.9), 0.2f);  // releasing
    EXPECT_LT(std::abs(s.samples().back()), 1e-3f);
}

TEST(Synth, FiltersPassTheirBandAndCutTheOther) {
    struct Case {
        bool lowPass;
        float tone, keepsAtLeast, keepsAtMost;
    } cases[] = {
        {true, 100.0f, 0.9f, 1.0f},    // well below a 1 kHz low-pass
        {true, 8000.0f, 0.0f, 0.2f},   // well above it
        {false, 100.0f, 0.0f, 0.15f},  // well below a 1 kHz high-pass
        {false, 8000.0f, 0.9f, 1.01f},
    };
    for (const Case& c : cases) {
        scenes::Synth s = Steady(scenes::Wave::Sine, c.tone);
        // Taken first because the filters change the samples in place.
        const double before = Rms(s.samples());
        c.lowPass ? s.LowPass(1000.0f) : s.HighPass(1000.0f);
        // Skips the first 0.1 s, where the filter is still settling. The tone is steady, so the
        // levels of the shorter and the full span compare directly.
        const double kept = Rms(s.samples().subspan(kRate / 10)) / before;
        EXPECT_GE(kept, c.keepsAtLeast) << (c.lowPass ? "low" : "high") << " " << c.tone;
        EXPECT_LE(kept, c.keepsAtMost) << (c.lowPass ? "low" : "high") << " " << c.tone;
    }
}

TEST(Synth, NoiseBurstColourFollowsItsFilters) {
    // Length and envelope are overwritten here, so whatever envelope a caller passes has no
    // effect. The seed is the same for all bursts, which leaves the colour settings as the only
    // difference.
    const auto burst = [](scenes::NoiseBurst b) {
        scenes::Synth s(kRate, 1.0, 7);
        b.length = 1.0;
        b.envelope = {.attack = 0.0f, .sustain = 1.0f, .release = 0.0f};
        s.Add(b);
        return s;
    };
    // Sample-to-sample change measures brightness: high for hiss, low for rumble.
    const auto brightness = [](const scenes::Synth& s) {
        double change = 0.0;
        const auto x = s.samples();
        for (std::size_t i = 1; i < x.size(); ++i)
            change += std::abs(x[i] - x[i - 1]);
        // Dividing by the RMS cancels loudness, which filtering also changes: samples alternating
        // between a and -a score about 2 whatever a is.
        return change / static_cast<double>(x.size()) / Rms(x);
    };
    const double white = brightness(burst({}));
    const double muffled = brightness(burst({.envelope = {}, .lowPass = 300.0f, .poles = 2}));
    const double hiss = brightness(burst({.envelope = {}, .highPass = 6000.0f}));
    const double rumble =
        brightness(burst({.envelope = {}, .brown = true, .lowPass = 300.0f, .poles = 3}));
    EXPECT_LT(muffled, white * 0.2);
    EXPECT_GT(hiss, white);
    EXPECT_LT(rumble, muffled);
    // Brown noise is strongest at low frequencies, where slow drift could shift the mean, so that
    // case is high-passed at 30 Hz.
    for (const auto& s : {burst({}), burst({.envelope = {}, .brown = true, .highPass = 30.0f})}) {
        EXPECT_NEAR(Mean(s.samples()), 0.0, 0.01);
        EXPECT_GT(Rms(s.samples()), 0.05);
    }
}

TEST(Synth, SameSeedSameNoiseOtherSeedOtherNoise) {
    const auto draw = [](std::uint64_t seed) {
        // A zero-length buffer is enough, since only the generator is used. Each call builds a new
        // Synth, so equal seeds start from the same state.
        scenes::Synth s(kRate, 0.0, seed);
        std::vector<float> values(1000);
        for (float& v : values)
            v = s.Noise();
        return values;
    };
    EXPECT_EQ(draw(3), draw(3));
    EXPECT_NE(draw(3), draw(4));
    const auto values = draw(0);  // seed 0 works like any other
    EXPECT_NEAR(Mean(values), 0.0, 0.05);
    for (float v : values) {
        // The range is half-open: -1 may occur, 1 may not. ASSERT stops at the first bad value
        // instead of reporting up to a thousand.
        ASSERT_GE(v, -1.0f);
        ASSERT_LT(v, 1.0f);
    }
}

TEST(Synth, PartsOutsideTheBufferAreCutOff) {
    scenes::Synth s(kRate, 0.1, 1);
    s.Add(scenes::Tone{.start = 0.0, .length = 5.0, .envelope = {}});  // runs past the end
    s.Add(scenes::Tone{.start = 0.2, .length = 0.1, .envelope = {}});  // starts after it
    s.Add(scenes::NoiseBurst{.start = 0.05, .length = 3.0, .envelope = {}});
    scenes::Synth longer(kRate, 1.0, 2);
    longer.Add(scenes::Tone{.length = 1.0, .envelope = {}});
    s.Mix(longer, 0.05);
    s.Mix(longer, 0.5);  // beyond the end: nothing
    // The buffer keeps its 4410 samples: parts running past the end must neither grow it nor write
    // beyond it.
    EXPECT_EQ(s.samples().size(), static_cast<std::size_t>(kRate / 10));
    EXPECT_GT(s.Peak(), 0.0f);
}

TEST(Synth, EchoRepeatsAtItsDelayEachQuieter) {
    scenes::Synth s(kRate, 1.0, 1);
    // A single impulse makes each repeat readable as one sample.
    s.samples()[0] = 1.0f;
    s.Echo(0.25, 0.5f, 0.8f);
    const std::size_t d = kRate / 4;
    EXPECT_FLOAT_EQ(s.samples()[0], 1.0f);
    // The first repeat is scaled by 0.8 and each later one by a further 0.5: 0.8, 0.4, 0.2. A
    // fourth would fall on index 44100, just past the buffer.
    EXPECT_FLOAT_EQ(s.samples()[d], 0.8f);
    EXPECT_FLOAT_EQ(s.samples()[2 * d], 0.4f);
    EXPECT_FLOAT_EQ(s.samples()[3 * d], 0.2f);
    EXPECT_EQ(s.samples()[d + 1], 0.0f);
}

TEST(Synth, FoldTailWrapsRingingOverTheLoopPoint) {
    // The buffer is longer than the 1 s loop so that the note, which runs from 0.9 to 1.2 s, is
    // held whole before folding.
    scenes::Synth s(kRate, 2.0, 1);
    s.Add(scenes::Tone{.start = 0.9, .length = 0.3, .frequency = 300.0f, .envelope = {}});
    s.FoldTail(1.0);
    ASSERT_EQ(s.samples().size(), static_cast<std::size_t>(kRate));
    // The note's last 0.2 s now sound at the start, and nothing between.
    EXPECT_GT(Rms(s.samples().first(kRate / 10)), 0.05);
    // Exactly zero, not merely quiet: nothing may be added between 0.25 and 0.75 s.
    EXPECT_EQ(Rms(s.samples().subspan(kRate / 4, kRate / 2)), 0.0);
    EXPECT_GT(Rms(s.samples().last(kRate / 20)), 0.05);
}

TEST(Synth, NormalizeSetsThePeakAndLeavesSilenceAlone) {
    scenes::Synth s = Steady(scenes::Wave::Sine, 200.0f);
    s.Normalize(0.9f);
    EXPECT_FLOAT_EQ(s.Peak(), 0.9f);
    scenes::Synth quiet(kRate, 0.5, 1);
    // Silence has no peak to scale from; a plain 0.9 / peak would divide by zero.
    quiet.Normalize(0.9f);
    EXPECT_EQ(quiet.Peak(), 0.0f);
    const pw::ClipRef clip = s.ToClip("tone");
    EXPECT_EQ(clip->name(), "tone");
    EXPECT_EQ(clip->sampleRate(), kRate);
    EXPECT_DOUBLE_EQ(clip->length(), 1.0);
}

}  // namespace
