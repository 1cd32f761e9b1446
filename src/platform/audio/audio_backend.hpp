#pragma once
// What turns voices into sound: a fixed number of slots, each playing at
// most one clip. The audio system decides which slot plays what (and which
// one-shot to drop when all are busy); a backend only carries that out, so
// every backend follows the same rules:
//   - `Start` plays the clip from its first sample, replacing what the slot
//     played; gain is 0..1 and pitch > 0 (the system clamps both).
//   - A slot sounds from `Start` until its clip ends (never, when looping)
//     or it is stopped; a paused slot still sounds but holds its play head.
//   - `Advance` moves a slot's play head by seconds of unscaled frame time
//     for backends with no clock of their own; a device ignores it.

#include <string_view>

#include "platform/audio/audio_clip.hpp"

namespace pw {

class AudioBackend {
  public:
    AudioBackend() = default;
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;
    virtual ~AudioBackend() = default;

    // For log lines: "null", "OpenAL (device name)", ...
    virtual std::string_view name() const = 0;
    virtual int slotCount() const = 0;

    virtual void Start(int slot, const ClipRef& clip, float gain, float pitch, bool loop) = 0;
    virtual void Stop(int slot) = 0;
    virtual void SetPaused(int slot, bool paused) = 0;
    virtual void SetGain(int slot, float gain) = 0;
    virtual void SetPitch(int slot, float pitch) = 0;
    virtual void SetLoop(int slot, bool loop) = 0;
    // Playing or paused: not finished and not stopped.
    virtual bool IsSounding(int slot) const = 0;
    // Seconds into the clip (within the current pass of a looping one).
    virtual double Position(int slot) const = 0;
    virtual void Advance(int /*slot*/, double /*seconds*/) {}

    // The gain of the whole mix, 0..1.
    virtual void SetMasterGain(float gain) = 0;
};

}  // namespace pw
