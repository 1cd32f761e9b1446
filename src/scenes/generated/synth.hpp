#pragma once
// A small synthesiser for the game's sounds: a mono buffer at one sample
// rate that notes and noise bursts are added into, and whole-buffer effects
// (filters, echo, folding into a seamless loop, normalising). Everything is
// plain arithmetic on a seeded generator, so the same calls give the same
// samples on every run.
//
// Levels: a tone at gain g peaks near g before filtering; sounds are shaped
// freely and normalised at the end.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.hpp"

namespace scenes {

enum class Wave { Sine, Triangle, Square, Saw };

// Attack (linear rise), decay (exponential fall to the sustain level, 99%
// of the way after `decay` seconds) and release (a fade to silence over the
// last `release` seconds of the note). Seconds; sustain is a level 0..1.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 1.0f;
    float release = 0.05f;
};

// One oscillator note. Written with designated initializers; name
// `.envelope` even when keeping its defaults (`.envelope = {}`), since GCC's
// -Wextra flags a class-type member left out.
struct Tone {
    Wave wave = Wave::Sine;
    double start = 0.0;    // seconds into the buffer
    double length = 0.25;  // seconds, release included
    float frequency = 440.0f;
    // Glides exponentially to this frequency over `glide` seconds (0: over
    // the whole note); 0 holds the frequency.
    float endFrequency = 0.0f;
    float glide = 0.0f;
    float gain = 0.5f;
    Envelope envelope;
    // Vibrato: rate in Hz, depth as a fraction of the frequency.
    float vibratoRate = 0.0f;
    float vibratoDepth = 0.0f;
    // Square waves: the fraction of the cycle spent high.
    float pulseWidth = 0.5f;
    // Low-pass cutoff in Hz (0: none) through `poles` cascaded one-pole
    // stages. The envelope opens it by `filterEnvelope` times the cutoff at
    // full level (a brassy "wah").
    float lowPass = 0.0f;
    float filterEnvelope = 0.0f;
    int poles = 1;
};

// A burst of noise.
struct NoiseBurst {
    double start = 0.0;
    double length = 0.2;
    float gain = 0.5f;
    Envelope envelope;
    // Brown noise (deep, rumbling) instead of white (hissy).
    bool brown = false;
    // Low-pass cutoff in Hz gliding exponentially to `endLowPass` over the
    // burst (0: none / holds), through `poles` cascaded one-pole stages.
    float lowPass = 0.0f;
    float endLowPass = 0.0f;
    int poles = 1;
    float highPass = 0.0f;  // one-pole high-pass cutoff, Hz (0: none)
    // A slow random swell of the level: depth 0..1, swells per second.
    float wobble = 0.0f;
    float wobbleRate = 0.0f;
};

class Synth {
  public:
    Synth(int sampleRate, double seconds, std::uint64_t seed);

    int sampleRate() const { return rate_; }
    double length() const { return static_cast<double>(buffer_.size()) / rate_; }
    std::span<const float> samples() const { return buffer_; }
    std::span<float> samples() { return buffer_; }

    // Parts outside the buffer are cut off.
    void Add(const Tone& tone);
    void Add(const NoiseBurst& burst);
    // Adds `other` (at the same sample rate) `at` seconds in, scaled.
    void Mix(const Synth& other, double at = 0.0, float gain = 1.0f);

    void LowPass(float cutoff);
    void HighPass(float cutoff);
    // Repeats of the buffer `delay` seconds apart, each `feedback` times the
    // one before, added at `wet`.
    void Echo(double delay, float feedback, float wet);
    // Adds everything past `loopLength` seconds onto the start and cuts the
    // buffer there: notes ringing over the end sound on at the start, so
    // the clip loops with no seam.
    void FoldTail(double loopLength);
    void FadeOut(double seconds);
    // Scales so the loudest sample is `peak` (a silent buffer stays silent).
    void Normalize(float peak);
    float Peak() const;

    pw::ClipRef ToClip(std::string name) const;

    // The next uniform value in -1..1 of the seeded generator.
    float Noise();
    // Uniform in [lo, hi].
    float Uniform(float lo, float hi) { return lo + (hi - lo) * 0.5f * (Noise() + 1.0f); }

  private:
    std::size_t Frame(double seconds) const;

    int rate_;
    std::vector<float> buffer_;
    std::uint64_t state_;
};

}  // namespace scenes
