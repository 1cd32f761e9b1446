/*
 * Builds clips from finished samples or from a generator that runs at the first samples() call.
 * Both paths clean their values, and samples() returns exactly frameCount_ of them. made_ starts
 * true and is lowered only for a clip with a generator.
 */
#include "platform/audio/audio_clip.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/device/log.hpp"

namespace pw {
namespace {

void CheckRate(const std::string& name, int sampleRate) {
    if (sampleRate < 1) {
        throw std::invalid_argument("audio clip '" + name + "' has sample rate " +
                                    std::to_string(sampleRate));
    }
}

void Sanitise(std::vector<float>& samples) {
    for (float& s : samples) {
        s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    }
}

}  // namespace

// frameCount_ is declared before samples_, so the size is read before the vector is moved from.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      frameCount_(samples.size()),
      samples_(std::move(samples)) {
    CheckRate(name_, sampleRate_);
    Sanitise(samples_);
}

AudioClip::AudioClip(std::string name, int sampleRate, std::size_t frameCount, Generator generate)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      frameCount_(frameCount),
      generate_(std::move(generate)) {
    CheckRate(name_, sampleRate_);
    if (generate_) {
        made_.store(false, std::memory_order_relaxed);
    } else {
        // Without a generator the clip is silence of the declared length, and made_ stays true so
        // Make() never calls an empty function.
        samples_.assign(frameCount_, 0.0f);
    }
}

ClipRef AudioClip::Make(std::string name, int sampleRate, std::vector<float> samples) {
    return std::make_shared<const AudioClip>(std::move(name), sampleRate, std::move(samples));
}

ClipRef AudioClip::MakeOnDemand(std::string name, int sampleRate, std::size_t frameCount,
                                Generator generate) {
    return std::make_shared<const AudioClip>(std::move(name), sampleRate, frameCount,
                                             std::move(generate));
}

std::span<const float> AudioClip::samples() const {
    // Pairs with the release store in Make(): a thread that reads true also sees the finished
    // samples_. If the generator throws, the flag stays unset and a later call tries again.
    if (!made_.load(std::memory_order_acquire)) std::call_once(once_, [this] { Make(); });
    return samples_;
}

void AudioClip::Make() const {
    std::vector<float> made = generate_();
    if (made.size() != frameCount_) {
        Log::Error("audio clip '" + name_ + "' made " + std::to_string(made.size()) +
                   " samples where " + std::to_string(frameCount_) + " were declared");
        // With 100 declared, 90 made gain ten zeros and 120 made lose twenty.
        made.resize(frameCount_, 0.0f);
    }
    Sanitise(made);
    samples_ = std::move(made);
    generate_ = nullptr;
    made_.store(true, std::memory_order_release);
}

}  // namespace pw
