/*
 * Renders tones and noise into one float buffer and then reshapes it in place. Both Add overloads
 * turn seconds into frames, start an envelope walker for the part's full length and sum onto what
 * is already there, so overlapping parts may pass 1 until Normalize scales them. One generator
 * feeds the bursts, their swells and callers of Noise, so call order decides the samples. Effects
 * act on what the buffer holds when they run: parts added later stay dry.
 */
#include "scenes/generated/synth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace scenes {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// ln(100): an exponential decay is 99% of the way after its time.
constexpr double kDecayNepers = 4.605170185988091;

// A one-pole smoothing coefficient for a cutoff in Hz. w / (1 + w) follows
// 1 - e^-w closely below a few kHz and stays stable up to the Nyquist rate.
float OnePole(double cutoff, int rate) {
    const double w = kTwoPi * std::max(0.0, cutoff) / rate;
    return static_cast<float>(w / (1.0 + w));
}

// Removes the step of a naive saw or square at the wrap of `phase` (PolyBLEP),
// which would otherwise fold high partials back down as hiss.
double Blep(double phase, double increment) {
    // Climbs from -1 to 0 over the sample after the wrap; the branch below climbs from 0 to 1 over
    // the sample before it. Subtracted from a saw, they make both sides of the jump meet at 0.
    if (phase < increment) {
        const double t = phase / increment;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - increment) {
        const double t = (phase - 1.0) / increment;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Oscillator(Wave wave, double phase, double increment, double pulseWidth) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Triangle:
            return 4.0 * std::abs(phase - 0.5) - 1.0;
        case Wave::Saw:
            return 2.0 * phase - 1.0 - Blep(phase, increment);
        case Wave::Square: {
            // The pulse falls at phase = pulseWidth, so the phase is shifted to wrap there and the
            // same correction serves both edges. With a width of 0.25 the mean is -0.5, and the
            // levels become 1.5 and -0.5.
            double falling = phase + 1.0 - pulseWidth;
            falling -= std::floor(falling);
            // Less the pulse's mean, so narrow pulses add no DC offset.
            return (phase < pulseWidth ? 1.0 : -1.0) + Blep(phase, increment) -
                   Blep(falling, increment) - (2.0 * pulseWidth - 1.0);
        }
    }
    return 0.0;
}

// The envelope's level sample by sample, one multiply a sample for the
// decay: each call returns the next sample's level.
auto EnvelopeWalk(const Envelope& e, std::size_t frames, int rate) {
    // The walker keeps its position and decay in the closure, so it must be called once per output
    // sample, in order. `frames` is the full length even when the buffer cuts the part short, so a
    // clipped note does not release early.
    const auto attackFrames = static_cast<std::size_t>(std::max(0.0f, e.attack) * rate);
    const std::size_t releaseFrames =
        std::min(frames, static_cast<std::size_t>(std::max(0.0f, e.release) * rate));
    const std::size_t releaseStart = frames - releaseFrames;
    const double sustain = std::clamp(e.sustain, 0.0f, 1.0f);
    // A decay of 0.1 s at 44100 Hz takes 4410 multiplies to bring the factor from 1 to 0.01. With
    // no decay, one sample still sounds at full level before the sustain.
    const double decayStep =
        e.decay > 0.0f ? std::exp(-kDecayNepers / (double{e.decay} * rate)) : 0.0;
    return [=, decay = 1.0, i = std::size_t{0}]() mutable {
        double level;
        if (i < attackFrames) {
            level = static_cast<double>(i) / static_cast<double>(attackFrames);
        } else {
            level = sustain + (1.0 - sustain) * decay;
            decay *= decayStep;
        }
        // Scales whatever level the attack or decay has reached. Squaring makes the fade fall fast
        // first: halfway through, a quarter is left.
        if (i >= releaseStart && releaseFrames > 0) {
            const double r = static_cast<double>(frames - i) / static_cast<double>(releaseFrames);
            level *= r * r;
        }
        ++i;
        return static_cast<float>(level);
    };
}

}  // namespace

Synth::Synth(int sampleRate, double seconds, std::uint64_t seed)
    : rate_(std::max(1, sampleRate)),
      buffer_(static_cast<std::size_t>(std::max(0.0, seconds) * rate_ + 0.5), 0.0f) {
    // SplitMix64 of the seed: any seed, 0 included, gives a lively start.
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    // The lowest bit is forced on because xorshift can never leave a state of zero.
    state_ = (z ^ (z >> 31)) | 1u;
}

std::size_t Synth::Frame(double seconds) const {
    // Rounds to the nearest frame. Negative times become 0, so a part with a negative start begins
    // at frame 0 with its whole length, its front not trimmed.
    return static_cast<std::size_t>(std::max(0.0, seconds) * rate_ + 0.5);
}

float Synth::Noise() {
    // xorshift64*: fast, and the same numbers everywhere.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    const std::uint64_t bits = (state_ * 0x2545F4914F6CDD1Dull) >> 40;
    return static_cast<float>(bits) * (2.0f / 16777216.0f) - 1.0f;
}

void Synth::Add(const Tone& tone) {
    const std::size_t begin = Frame(tone.start);
    const std::size_t frames = Frame(tone.length);
    if (begin >= buffer_.size() || frames == 0 || !(tone.frequency > 0.0f)) return;
    const std::size_t count = std::min(frames, buffer_.size() - begin);

    const double step = 1.0 / rate_;
    const std::size_t glideFrames =
        std::max<std::size_t>(1, Frame(tone.glide > 0.0f ? tone.glide : tone.length));
    // A constant factor per sample makes equal steps in pitch: gliding from 440 to 880 Hz, the
    // halfway point is about 622 Hz, not 660.
    const double glideRatio =
        tone.endFrequency > 0.0f
            ? std::pow(double{tone.endFrequency} / tone.frequency, 1.0 / glideFrames)
            : 1.0;
    const bool vibrato = tone.vibratoRate > 0.0f && tone.vibratoDepth > 0.0f;
    const double pulseWidth = std::clamp(double{tone.pulseWidth}, 0.02, 0.98);

    auto envelope = EnvelopeWalk(tone.envelope, frames, rate_);
    double frequency = tone.frequency;
    double phase = 0.0;
    double vibratoPhase = 0.0;
    const int poles = std::clamp(tone.poles, 1, 4);
    float filtered[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const float fixedPole = OnePole(tone.lowPass, rate_);
    float* out = buffer_.data() + begin;
    for (std::size_t i = 0; i < count; ++i) {
        double f = frequency;
        if (vibrato) {
            f *= 1.0 + tone.vibratoDepth * std::sin(kTwoPi * vibratoPhase);
            vibratoPhase += tone.vibratoRate * step;
        }
        const double increment = std::min(0.5, f * step);
        float x = static_cast<float>(Oscillator(tone.wave, phase, increment, pulseWidth));
        phase += increment;
        phase -= std::floor(phase);
        if (i < glideFrames) frequency *= glideRatio;

        const float level = envelope();
        // The filter runs before the level is applied. With a cutoff of 800 Hz and a
        // filterEnvelope of 2, level 0.5 opens it to 1600 Hz, so the coefficient has to follow the
        // envelope sample by sample.
        if (tone.lowPass > 0.0f) {
            const float pole =
                tone.filterEnvelope > 0.0f
                    ? OnePole(tone.lowPass * (1.0 + tone.filterEnvelope * level), rate_)
                    : fixedPole;
            for (int p = 0; p < poles; ++p) {
                filtered[p] += pole * (x - filtered[p]);
                x = filtered[p];
            }
        }
        out[i] += x * level * tone.gain;
    }
}

void Synth::Add(const NoiseBurst& burst) {
    const std::size_t begin = Frame(burst.start);
    const std::size_t frames = Frame(burst.length);
    if (begin >= buffer_.size() || frames == 0) return;
    // Noise is drawn only for the samples that fit, so cutting a burst short at the buffer's end
    // also changes the noise drawn after it.
    const std::size_t count = std::min(frames, buffer_.size() - begin);

    auto envelope = EnvelopeWalk(burst.envelope, frames, rate_);
    const int poles = std::clamp(burst.poles, 1, 4);
    float lowState[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    double cutoff = burst.lowPass;
    const double cutoffRatio =
        burst.lowPass > 0.0f && burst.endLowPass > 0.0f
            ? std::pow(double{burst.endLowPass} / burst.lowPass, 1.0 / frames)
            : 1.0;
    const float highPole = OnePole(burst.highPass, rate_);
    float highState = 0.0f;
    float brown = 0.0f;

    // The swell: a new random target level every 1/rate seconds, approached
    // smoothly.
    const bool wobble = burst.wobble > 0.0f && burst.wobbleRate > 0.0f;
    const std::size_t wobblePeriod =
        wobble ? std::max<std::size_t>(1, static_cast<std::size_t>(rate_ / burst.wobbleRate)) : 0;
    const float wobblePole = wobble ? OnePole(burst.wobbleRate * 1.5, rate_) : 0.0f;
    float wobbleTarget = 1.0f, wobbleLevel = 1.0f;

    float* out = buffer_.data() + begin;
    for (std::size_t i = 0; i < count; ++i) {
        float x = Noise();
        if (burst.brown) {
            // The factor 0.995 leaks the running sum back towards 0 so it cannot drift off; 0.1
            // keeps its settled RMS close to that of the white noise, as 0.1 / sqrt(1 - 0.995 *
            // 0.995) is about 1.
            brown = brown * 0.995f + x * 0.1f;
            x = brown;
        }
        if (burst.lowPass > 0.0f) {
            const float pole = OnePole(cutoff, rate_);
            for (int p = 0; p < poles; ++p) {
                lowState[p] += pole * (x - lowState[p]);
                x = lowState[p];
            }
            cutoff *= cutoffRatio;
        }
        if (burst.highPass > 0.0f) {
            highState += highPole * (x - highState);
            x -= highState;
        }
        float level = envelope() * burst.gain;
        if (wobble) {
            // Each new target takes one more number from the same generator, so turning the swell
            // on alters the noise too. A depth of 0.4 keeps the level factor between 0.6 and 1.
            if (i % wobblePeriod == 0) wobbleTarget = 0.5f * (Noise() + 1.0f);
            wobbleLevel += wobblePole * (wobbleTarget - wobbleLevel);
            level *= 1.0f - burst.wobble + burst.wobble * wobbleLevel;
        }
        out[i] += x * level;
    }
}

void Synth::Mix(const Synth& other, double at, float gain) {
    const std::size_t begin = Frame(at);
    if (begin >= buffer_.size()) return;
    const std::size_t count = std::min(other.buffer_.size(), buffer_.size() - begin);
    for (std::size_t i = 0; i < count; ++i)
        buffer_[begin + i] += other.buffer_[i] * gain;
}

void Synth::LowPass(float cutoff) {
    // Unlike a part's lowPass field, where 0 means no filter, a cutoff of 0 here silences the
    // buffer.
    const float pole = OnePole(cutoff, rate_);
    float state = 0.0f;
    for (float& s : buffer_) {
        state += pole * (s - state);
        s = state;
    }
}

void Synth::HighPass(float cutoff) {
    const float pole = OnePole(cutoff, rate_);
    float state = 0.0f;
    for (float& s : buffer_) {
        state += pole * (s - state);
        s -= state;
    }
}

void Synth::Echo(double delay, float feedback, float wet) {
    const std::size_t d = Frame(delay);
    if (d == 0 || d >= buffer_.size()) return;
    // The repeats build up in their own buffer, so the dry signal is intact while it is read.
    // Feedback 0.5 and wet 0.4 give repeats at 0.4, 0.2 and 0.1; those past the buffer's end are
    // lost.
    std::vector<float> echo(buffer_.size(), 0.0f);
    for (std::size_t i = d; i < buffer_.size(); ++i)
        echo[i] = buffer_[i - d] + feedback * echo[i - d];
    for (std::size_t i = 0; i < buffer_.size(); ++i)
        buffer_[i] += wet * echo[i];
}

void Synth::FoldTail(double loopLength) {
    const std::size_t n = Frame(loopLength);
    if (n == 0 || n >= buffer_.size()) return;
    // The modulo lets a tail longer than the loop wrap more than once. Writes land below n and
    // reads start at n, so no sample is folded twice.
    for (std::size_t i = n; i < buffer_.size(); ++i)
        buffer_[i % n] += buffer_[i];
    buffer_.resize(n);
}

void Synth::FadeOut(double seconds) {
    const std::size_t n = std::min(buffer_.size(), Frame(seconds));
    for (std::size_t i = 0; i < n; ++i) {
        buffer_[buffer_.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
    }
}

float Synth::Peak() const {
    float peak = 0.0f;
    for (float s : buffer_)
        peak = std::max(peak, std::abs(s));
    return peak;
}

void Synth::Normalize(float peak) {
    const float now = Peak();
    if (!(now > 0.0f)) return;
    const float scale = peak / now;
    for (float& s : buffer_)
        s *= scale;
}

pw::ClipRef Synth::ToClip(std::string name) const {
    return pw::AudioClip::Make(std::move(name), rate_, buffer_);
}

}  // namespace scenes
