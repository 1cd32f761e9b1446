#include "platform/audio/audio_clip.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace pw {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)) {
    if (sampleRate_ < 1) {
        throw std::invalid_argument("audio clip '" + name_ + "' has sample rate " +
                                    std::to_string(sampleRate_));
    }
    for (float& s : samples_) {
        s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    }
}

ClipRef AudioClip::Make(std::string name, int sampleRate, std::vector<float> samples) {
    return std::make_shared<const AudioClip>(std::move(name), sampleRate, std::move(samples));
}

}  // namespace pw
