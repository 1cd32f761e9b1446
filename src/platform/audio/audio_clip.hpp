#pragma once
// A sound: mono float samples (-1..1) at a sample rate, with a name for log
// lines. Clips are immutable and shared (`ClipRef`): a sound bank makes them
// once and every source that plays one holds a reference; a backend uploads
// each clip to the device once and keeps it while the clip lives.

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace pw {

class AudioClip;
using ClipRef = std::shared_ptr<const AudioClip>;

class AudioClip {
  public:
    // Samples are clamped to -1..1 and non-finite ones become 0, so a
    // faulty generator cannot send a blast or NaNs to the device. A sample
    // rate below 1 Hz throws std::invalid_argument.
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);
    static ClipRef Make(std::string name, int sampleRate, std::vector<float> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    std::span<const float> samples() const { return samples_; }
    std::size_t frameCount() const { return samples_.size(); }
    // Seconds.
    double length() const { return static_cast<double>(samples_.size()) / sampleRate_; }
    bool empty() const { return samples_.empty(); }

  private:
    std::string name_;
    int sampleRate_;
    std::vector<float> samples_;
};

}  // namespace pw
