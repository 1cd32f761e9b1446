#pragma once
// Clips and measurements shared by the audio tests.

#include <cmath>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.hpp"

namespace audiotest {

// A sine tone, which is easy to recognise in a mix by its level and pitch.
inline pw::ClipRef Sine(double seconds, double frequency = 440.0, float amplitude = 0.5f,
                        int sampleRate = 44100) {
    std::vector<float> samples(static_cast<std::size_t>(std::lround(seconds * sampleRate)));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency *
                                                             static_cast<double>(i) / sampleRate));
    }
    return pw::AudioClip::Make("sine " + std::to_string(frequency), sampleRate, std::move(samples));
}

inline double Rms(std::span<const float> samples) {
    if (samples.empty()) return 0.0;
    double sum = 0.0;
    for (float s : samples)
        sum += double{s} * s;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

// The frequency of a steady tone from its upward zero crossings.
inline double ZeroCrossingFrequency(std::span<const float> samples, int sampleRate) {
    int crossings = 0;
    std::size_t first = 0, last = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f) {
            if (crossings == 0) first = i;
            last = i;
            ++crossings;
        }
    }
    if (crossings < 2) return 0.0;
    return (crossings - 1) * static_cast<double>(sampleRate) / static_cast<double>(last - first);
}

}  // namespace audiotest
