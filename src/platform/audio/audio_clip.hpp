#pragma once
// A sound: mono float samples (-1..1) at a sample rate, with a name for log
// lines. Clips are immutable and shared (`ClipRef`): a sound bank makes them
// once and every source that plays one holds a reference; a backend uploads
// each clip to the device once and keeps it while the clip lives.
//
// A clip may also be made on demand: its length is given up front and a
// generator makes the samples the first time they are asked for. A silent
// backend only needs the length, so a headless run never makes a sample.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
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

    // A clip of `frameCount` samples made by `generate` on first use. Samples
    // it makes beyond that count are cut, missing ones are silence (with an
    // error line: the declared length is wrong).
    using Generator = std::function<std::vector<float>()>;
    AudioClip(std::string name, int sampleRate, std::size_t frameCount, Generator generate);
    static ClipRef MakeOnDemand(std::string name, int sampleRate, std::size_t frameCount,
                                Generator generate);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    // Makes the samples first if they are not made yet. Safe from any
    // thread: an on-demand clip is made once, whoever asks first.
    std::span<const float> samples() const;
    std::size_t frameCount() const { return frameCount_; }
    // Seconds.
    double length() const { return static_cast<double>(frameCount_) / sampleRate_; }
    bool empty() const { return frameCount_ == 0; }
    // False while an on-demand clip's samples have not been asked for.
    bool made() const { return made_.load(std::memory_order_acquire); }

  private:
    void Make() const;

    std::string name_;
    int sampleRate_;
    std::size_t frameCount_;
    mutable Generator generate_;  // dropped once made
    mutable std::vector<float> samples_;
    mutable std::once_flag once_;
    mutable std::atomic<bool> made_{true};
};

}  // namespace pw
