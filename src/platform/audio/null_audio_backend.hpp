#pragma once
// The silent twin of the device: no sound comes out, but voices play and end
// exactly as they would on a device, their play heads moved by the frame
// time the audio system hands out. Headless runs and tests therefore see a
// clip stop playing after its length of unscaled frame time, on the same
// frame on every run.

#include <string_view>
#include <vector>

#include "platform/audio/audio_backend.hpp"

namespace pw {

class NullAudioBackend : public AudioBackend {
  public:
    explicit NullAudioBackend(int slots);

    std::string_view name() const override { return "null"; }
    int slotCount() const override { return static_cast<int>(voices_.size()); }

    void Start(int slot, const ClipRef& clip, float gain, float pitch, bool loop) override;
    void Stop(int slot) override;
    void SetPaused(int slot, bool paused) override;
    void SetGain(int slot, float gain) override;
    void SetPitch(int slot, float pitch) override;
    void SetLoop(int slot, bool loop) override;
    bool IsSounding(int slot) const override;
    double Position(int slot) const override;
    void Advance(int slot, double seconds) override;
    void SetMasterGain(float gain) override { masterGain_ = gain; }

    // What a device would be asked to do, for tests.
    float gain(int slot) const;
    float pitch(int slot) const;
    float masterGain() const { return masterGain_; }

  private:
    struct Voice {
        ClipRef clip;
        double position = 0.0;  // seconds
        float gain = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool paused = false;
        bool sounding = false;
    };
    Voice* At(int slot);
    const Voice* At(int slot) const;

    std::vector<Voice> voices_;
    float masterGain_ = 1.0f;
};

}  // namespace pw
